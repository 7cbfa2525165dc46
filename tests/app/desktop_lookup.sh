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
window_of() { timeout 20 xdotool search --all --sync --onlyvisible --pid "$1" --name "$TITLE" | head -1; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || true; }
# F4 in window, then the clipboard.
results_of() { focus "$1" && copied_results; }
# Runs the program as a desktop shortcut would; gives its exit status, and fails the call if it
# does not end within 5 s.
hand() { local status=0; timeout 5 "$ZEFIRANO" "$@" || status=$?; echo "$status"; }
gone() { wait_until sh -c "! kill -0 $1"; }  # gone PID: waits up to 10 s for it to end
# True while a window holds the channel's lock.
channel_taken() {
  local lock
  for lock in "$XDG_RUNTIME_DIR"/zefirano-*/*.lock "$XDG_RUNTIME_DIR"/zefirano-*.lock; do
    [ -e "$lock" ] || continue
    flock -n "$lock" true && return 1
    return 0
  done
  return 1
}

WORK="$(mktemp -d)"
export XDG_RUNTIME_DIR="$WORK/runtime"
export XDG_CONFIG_HOME="$WORK/config"  # settings of its own, as at a first start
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
wait_until window_manager_runs

# The first window, started plainly; the source pane gets a text.
"$ZEFIRANO" -d "$SAMPLE" &
FIRST=$!
PIDS+=($FIRST)
FIRST_WINDOW="$(window_of $FIRST)"
focus "$FIRST_WINDOW"
clipboard_in "the source text"
keys F3

check "--lookup ends at once with status 0" "0" "$(hand --lookup 'cat.')"
check "the clipboard is left alone" "the source text" "$(clipboard_out)"
check_soon "the open window shows the result" "CAT == GATTO" results_of "$FIRST_WINDOW"
check "no other window was opened" "1" "$(shown_windows)"
# The whole source pane, copied by the text box itself (Ctrl+C), still holds its text.
keys shift+Tab ctrl+a ctrl+c
check "the source pane keeps its text" "the source text" "$(clipboard_out)"

clipboard_in "held"
printf %s "dog" | xclip -selection primary -i
check "--selection ends at once with status 0" "0" "$(hand --selection)"
check_soon "--selection looks the primary selection up" "DOG == CANE" results_of "$FIRST_WINDOW"

# Two quick calls: both are answered, in order.
clipboard_in "held"
first="$(hand --lookup education)"
second="$(hand --lookup cat)"
check "two quick calls both end with status 0" "0 0" "$first $second"
check_soon "the later of two quick calls shows last" "CAT == GATTO" results_of "$FIRST_WINDOW"

# An empty selection gets the window's message.
xclip -selection primary -i /dev/null
check "--selection with an empty selection ends with status 0" "0" "$(hand --selection)"
check_soon "an empty selection shows the message box" "2" shown_windows
keys Return
check_soon "the message box is closed" "1" shown_windows

# Started plainly, a second window opens even though one runs; only the first answers.
"$WORK/bin/zefirano" &
SECOND=$!
PIDS+=($SECOND)
SECOND_WINDOW="$(window_of $SECOND)"
check_soon "a plain start opens a second window" "2" shown_windows
clipboard_in "marker"
focus "$SECOND_WINDOW"
check "--lookup with two windows open" "0" "$(hand --lookup dog)"
check_soon "the answering window comes to the front" "$FIRST_WINDOW" xdotool getactivewindow
check_soon "the first window answered" "DOG == CANE" results_of "$FIRST_WINDOW"
clipboard_in "marker"
focus "$SECOND_WINDOW"
keys F4
check "the second window did not answer" "marker" "$(clipboard_out)"

# When the window that answers closes, the one left takes the channel over: the next call goes
# to it, and no window opens.
focus "$FIRST_WINDOW"
keys alt+F4
gone $FIRST && check "the first window closed" "yes" "yes" || check "the first window closed" "yes" "no"
THIRD=$SECOND
THIRD_WINDOW=$SECOND_WINDOW
# The window left takes the channel over: it holds the lock within a quarter of a second.
wait_until channel_taken
check "with the answering window closed, --lookup goes to the one left" "0" "$(hand --lookup dog)"
check_soon "the window left shows the result" "DOG == CANE" results_of "$THIRD_WINDOW"
check "no window was opened" "1" "$(shown_windows)"
check "it answers the next call" "0" "$(hand --lookup cat)"
check_soon "and shows the next result" "CAT == GATTO" results_of "$THIRD_WINDOW"

# A window that crashes leaves its socket; the next call sees it is dead and starts a new one.
kill -KILL $THIRD
wait $THIRD 2>/dev/null || true
"$ZEFIRANO" -d "$SAMPLE" --lookup education &
FOURTH=$!
PIDS+=($FOURTH)
FOURTH_WINDOW="$(window_of $FOURTH)"
check_soon "after a crash --lookup opens a new window" "EDUCATION == ISTRUZIONE, EDUCAZIONE" \
  results_of "$FOURTH_WINDOW"
check "which answers the next call" "0" "$(hand --lookup dog)"
check_soon "and shows its result" "DOG == CANE" results_of "$FOURTH_WINDOW"
check "the socket is this user's alone" "srwx------" \
  "$(stat -c %A "$XDG_RUNTIME_DIR"/zefirano-* | head -1)"

[ "$failures" = 0 ]
