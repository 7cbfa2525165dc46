#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the desktop-wide lookup in an X server: `zefirano --lookup` and `--selection` hand text
# to the open window, or start one; one window answers at a time; the clipboard and the source
# pane are left alone. Run under xvfb-run.
# Usage: desktop_lookup.sh BIN_FOLDER SAMPLE_DICTIONARY
set -euo pipefail

SAMPLE="$2"
# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
windows() { xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | wc -l; }
window_of() { timeout 20 xdotool search --all --sync --onlyvisible --pid "$1" --name "$TITLE" | head -1; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || true; sleep 0.3; }
# Runs the program as a desktop shortcut would; gives its exit status, and fails the call if it
# does not end within 5 s.
hand() { local status=0; timeout 5 "$ZEFIRANO" "$@" || status=$?; echo "$status"; }
gone() {  # gone PID: waits up to 5 s for the process to end
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

WORK="$(mktemp -d)"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ZEFIRANO="$1/zefirano"
# The programs once more, with the sample as the dictionary beside them: a window of the
# default folder, which may take the channel over, that still reads the sample.
mkdir "$WORK/bin"
cp "$1/zefirano" "$1/zefirano-window" "$WORK/bin/"
ln -s "$SAMPLE" "$WORK/bin/dizionari"
PIDS=()
openbox >/dev/null 2>&1 &
PIDS+=($!)
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
sleep 0.5

# The first window, started plainly; the source pane gets a text.
"$ZEFIRANO" -d "$SAMPLE" &
FIRST=$!
PIDS+=($FIRST)
FIRST_WINDOW="$(window_of $FIRST)"
sleep 1
clipboard_in "the source text"
keys F3

check "--lookup ends at once with status 0" "0" "$(hand --lookup 'cat.')"
sleep 0.5
check "the clipboard is left alone" "the source text" "$(clipboard_out)"
focus "$FIRST_WINDOW"
keys F4
check "the open window shows the result" "CAT == GATTO" "$(clipboard_out)"
check "no other window was opened" "1" "$(windows)"
# F2 on the whole source pane puts what it holds on the clipboard.
keys shift+Tab ctrl+a F2
check "the source pane keeps its text" "the source text" "$(clipboard_out)"

clipboard_in "held"
printf %s "dog" | xclip -selection primary -i
check "--selection ends at once with status 0" "0" "$(hand --selection)"
sleep 0.5
focus "$FIRST_WINDOW"
keys F4
check "--selection looks the primary selection up" "DOG == CANE" "$(clipboard_out)"

# Two quick calls: both are answered, in order.
clipboard_in "held"
first="$(hand --lookup education)"
second="$(hand --lookup cat)"
check "two quick calls both end with status 0" "0 0" "$first $second"
sleep 0.8
focus "$FIRST_WINDOW"
keys F4
check "the later of two quick calls shows last" "CAT == GATTO" "$(clipboard_out)"

# An empty selection gets the window's message.
xclip -selection primary -i /dev/null
check "--selection with an empty selection ends with status 0" "0" "$(hand --selection)"
sleep 1
check "an empty selection shows the message box" "2" "$(windows)"
keys Return
check "the message box is closed" "1" "$(windows)"

# Started plainly, a second window opens even though one runs; only the first answers.
"$WORK/bin/zefirano" &
SECOND=$!
PIDS+=($SECOND)
SECOND_WINDOW="$(window_of $SECOND)"
check "a plain start opens a second window" "2" "$(windows)"
clipboard_in "marker"
focus "$SECOND_WINDOW"
check "--lookup with two windows open" "0" "$(hand --lookup dog)"
sleep 0.5
check "the answering window comes to the front" "$FIRST_WINDOW" "$(xdotool getactivewindow)"
focus "$SECOND_WINDOW"
keys F4
check "the second window did not answer" "marker" "$(clipboard_out)"
focus "$FIRST_WINDOW"
keys F4
check "the first window answered" "DOG == CANE" "$(clipboard_out)"

# When the window that answers closes, the one left takes the channel over: the next call goes
# to it, and no window opens.
keys alt+F4
gone $FIRST && check "the first window closed" "yes" "yes" || check "the first window closed" "yes" "no"
sleep 1
check "with the answering window closed, --lookup goes to the one left" "0" "$(hand --lookup dog)"
sleep 0.5
check "no window was opened" "1" "$(windows)"
THIRD=$SECOND
THIRD_WINDOW=$SECOND_WINDOW
focus "$THIRD_WINDOW"
keys F4
check "the window left shows the result" "DOG == CANE" "$(clipboard_out)"
check "it answers the next call" "0" "$(hand --lookup cat)"
sleep 0.5
focus "$THIRD_WINDOW"
keys F4
check "and shows the next result" "CAT == GATTO" "$(clipboard_out)"

# A window that crashes leaves its socket; the next call sees it is dead and starts a new one.
kill -KILL $THIRD
wait $THIRD 2>/dev/null || true
"$ZEFIRANO" -d "$SAMPLE" --lookup education &
FOURTH=$!
PIDS+=($FOURTH)
FOURTH_WINDOW="$(window_of $FOURTH)"
sleep 1
focus "$FOURTH_WINDOW"
keys F4
check "after a crash --lookup opens a new window" "EDUCATION == ISTRUZIONE, EDUCAZIONE" \
  "$(clipboard_out)"
check "which answers the next call" "0" "$(hand --lookup dog)"
sleep 0.5
focus "$FOURTH_WINDOW"
keys F4
check "and shows its result" "DOG == CANE" "$(clipboard_out)"
check "the socket is this user's alone" "srwx------" \
  "$(stat -c %A "$XDG_RUNTIME_DIR"/zefirano-* | head -1)"

[ "$failures" = 0 ]
