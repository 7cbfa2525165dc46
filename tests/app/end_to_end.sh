#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real zefirano window in an X server as a user would: paste, select, translate,
# copy, tick the sweep, meet an error box, close with Alt+F4. Run under xvfb-run.
# Usage: end_to_end.sh BIN_FOLDER SAMPLE_DICTIONARY SCREENSHOT.png
set -euo pipefail

SHOT="$3"
# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

openbox >/dev/null 2>&1 &
WM=$!
trap 'kill $WM 2>/dev/null || true' EXIT
wait_until window_manager_runs

# A copy of the program beside the sample dictionary, started from another folder: it finds
# the dictionary beside itself.
WORK="$(mktemp -d)"
mkdir "$WORK/bin" "$WORK/elsewhere" "$WORK/config"
export XDG_CONFIG_HOME="$WORK/config"  # settings of its own
# The plain mode, as specified: "Cerca anche la forma base" unticked (the reader's mode has a
# test of its own, reader.sh).
mkdir "$WORK/config/zefirano"
printf '[lookup]\nbaseForms=false\n' >"$WORK/config/zefirano/zefirano.conf"
cp "$1/zefirano" "$1/zefirano-window" "$WORK/bin/"
cp -r "$2" "$WORK/bin/dizionari"
(cd "$WORK/elsewhere" && exec "$WORK/bin/zefirano") &
APP=$!

WINDOW="$(xdotool search --sync --onlyvisible --name "$TITLE" | head -1)"
maximised() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  local screen_width
  screen_width="$(xdotool getdisplaygeometry | cut -d" " -f1)"
  [ "$WIDTH" -ge $((${screen_width:-1280} - 20)) ] && echo yes || echo "no (width $WIDTH)"
}
check_soon "maximised on first activation" "yes" maximised
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true

# F3 pastes, Ctrl+A selects, F2 translates, F4 copies the results.
clipboard_in "cat."
keys F3
keys ctrl+a F2
check_soon "F2 then F4 copies the translation" "CAT == GATTO" copied_results

# Tick the sweep with the keyboard (the focus is in the result pane after F4), back to the
# source pane, look up again.
keys Tab space shift+Tab shift+Tab
keys F2
expected=$'CAT == GATTO\r\n-----------------------------------\r\nBLACK CAT == GATTO NERO\r\nCAT == GATTO\r\nCATCH == PRENDERE, AFFERRARE\r\nEDUCATION == ISTRUZIONE, EDUCAZIONE\r\nSCATTER == SPARGERE, DISPERDERE'
check_soon "the sweep adds phrases and substrings" "$expected" copied_results
import -window root "$SHOT"

# A query whose dictionary file is missing shows the error box; the window goes on.
clipboard_in "#bang"
keys shift+Tab ctrl+a F3
keys ctrl+a F2
check_soon "the error box is shown" "2" shown_windows
import -window root "${SHOT%.png}-error.png"
keys Return
check_soon "the error box is closed" "1" shown_windows
clipboard_in "education"
keys ctrl+a F3
keys ctrl+a F2
check_soon "the window works after the error" $'EDUCATION == ISTRUZIONE, EDUCAZIONE\r\n-----------------------------------\r\nEDUCATION == ISTRUZIONE, EDUCAZIONE' copied_results

# Alt+F4 ends the program with status 0.
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
keys alt+F4
status=0
wait_until sh -c "! kill -0 $APP" || true
if kill -0 $APP 2>/dev/null; then
  kill $APP
  status=closed-not
fi
wait $APP || status=$?
check "Alt+F4 ends the program with status 0" "0" "$status"
rm -rf "$WORK"

echo "screenshot: $SHOT"
[ "$failures" = 0 ]
