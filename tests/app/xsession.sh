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
keys() { xdotool key --clearmodifiers --delay 120 "$@"; sleep 0.3; }
