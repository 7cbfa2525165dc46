# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that drive the real window in an X server: checks, the clipboard, keys.
# shellcheck shell=bash

TITLE='^Zefirano Inglese-Italiano 1.0$'
failures=0

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    echo "  expected: $(printf %q "$2")"
    echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}

clipboard_in() { printf %s "$1" | xclip -selection clipboard -i; }
clipboard_out() { xclip -selection clipboard -o 2>/dev/null || true; }
keys() { xdotool key --clearmodifiers --delay 120 "$@"; }

# Waits until COMMAND... succeeds, up to 10 s; fails when it never does. What the tests wait
# for is a state (a window shown, a text on the clipboard), never a fixed time.
wait_until() {
  local _
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Checks that COMMAND... prints EXPECTED, waiting up to 10 s for the window to get there.
check_soon() {  # check_soon WHAT EXPECTED COMMAND...
  local what="$1" expected="$2" actual="" _
  shift 2
  for _ in $(seq 100); do
    actual="$("$@" 2>/dev/null || true)"
    [ "$actual" == "$expected" ] && break
    sleep 0.1
  done
  check "$what" "$expected" "$actual"
}

# F4 in the active window, then the clipboard: the results as the window copies them.
copied_results() { keys F4; clipboard_out; }

# True once a window manager has taken the display.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# How many windows with the program's title are shown.
shown_windows() { xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | wc -l; }
