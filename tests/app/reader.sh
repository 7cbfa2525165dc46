#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real window in the reader's mode ("Cerca anche la forma base" ticked, as at a first
# start) in an X server: the clipboard stays the user's, F2 looks up the word at the caret, a
# word without a dictionary file is a miss with no box, pasted text is cleaned, a double-click
# takes a whole word. Then the plain mode, unticked, as specified. Run under xvfb-run.
# Usage: reader.sh BIN_FOLDER
set -euo pipefail

# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

openbox >/dev/null 2>&1 &
WM=$!
WORK="$(mktemp -d)"
trap 'kill $WM 2>/dev/null || true; rm -rf "$WORK"' EXIT
wait_until window_manager_runs

mkdir -p "$WORK/bin/dizionari" "$WORK/config"
export XDG_CONFIG_HOME="$WORK/config"  # a first start: the reader's mode
cp "$1/zefirano" "$1/zefirano-window" "$WORK/bin/"
D="$WORK/bin/dizionari"
printf 'DON == indossare\r\nDON'"'"'T == non\r\n' >"$D/ei_D.txt"
printf 'EFFECT == effetto\r\n' >"$D/ei_E.txt"
printf 'GO == andare\r\n' >"$D/ei_G.txt"
printf 'LOOK == guardare\r\nLOOK AFTER == badare a\r\n' >"$D/ei_L.txt"
printf 'UMBRELLA == ombrello\r\n' >"$D/ei_U.txt"
printf 'WELL == bene\r\nWELL-KNOWN == noto\r\n' >"$D/ei_W.txt"

"$WORK/bin/zefirano" &
APP=$!
WINDOW="$(xdotool search --sync --onlyvisible --name "$TITLE" | head -1)"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true

# A word typed in the upper pane, F2 with nothing selected: the word at the caret. The
# clipboard keeps what the user had copied.
clipboard_in "a sentence the user copied"
xdotool type --delay 30 "umbrella"
keys F2
check_soon "F2 looks up the word at the caret" "UMBRELLA == ombrello" copied_results
clipboard_in "a sentence the user copied"
keys shift+Tab Home F2
check "F2 leaves the clipboard alone" "a sentence the user copied" "$(clipboard_out)"

# Text pasted from a PDF: a phrase broken across a line, a ligature.
paste_and_look_up() {  # the text, pasted with F3 over the whole upper pane, selected, F2
  clipboard_in "$1"
  keys ctrl+a F3 ctrl+a F2
}
paste_and_look_up $'look\nafter'
check_soon "a phrase broken across a line" "LOOK AFTER == badare a" copied_results
keys shift+Tab
paste_and_look_up "eﬀect"
check_soon "a ligature folded" "EFFECT == effetto" copied_results
keys shift+Tab

# A word whose initial has no file: a miss, no box; the old result goes (F4 finds nothing to
# copy).
paste_and_look_up "über"
clipboard_in "marker"
check_soon "über is a miss: the result pane is empty" "marker" copied_results
check "no box opened" "1" "$(shown_windows)"

# A double-click on Don't takes the whole word: at the first letter of the upper pane.
clipboard_in "Don't"
keys ctrl+a F3
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
x=$(((16 * WIDTH + 350) / 701 + 8))
y=$(((112 * HEIGHT + 263) / 527 + 10))
xdotool mousemove --window "$WINDOW" "$x" "$y" click --repeat 2 --delay 80 1
keys F2
check_soon "a double-click on Don't takes the whole word" "DON'T == non" copied_results

# Unticked: the plain mode as specified. F2 puts the selection on the clipboard, and a word
# without a file is the English error box.
keys shift+Tab shift+F10 Up Return
paste_and_look_up "go"
check_soon "unticked, F2 goes through the clipboard" "go" clipboard_out
check_soon "unticked, the plain lookup" "GO == andare" copied_results
keys shift+Tab
paste_and_look_up "über"
check_soon "unticked, a missing file is the error box" "2" shown_windows
keys Return
check_soon "the box closes" "1" shown_windows

kill "$APP" 2>/dev/null || true
wait "$APP" 2>/dev/null || true
[ "$failures" = 0 ]
