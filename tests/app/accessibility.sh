#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the window's accessibility tree through AT-SPI, as a screen reader does, in an X server
# and a D-Bus session of the test's own, and checks the names, the roles and that hidden
# controls are left out. It starts an X server of its own on a display that server picks.
# Usage: accessibility.sh BIN_FOLDER SAMPLE_DICTIONARY
set -euo pipefail
command -v dbus-run-session >/dev/null || { echo "SKIP: no dbus-run-session"; exit 77; }
# The system's Python, which has Debian's python3-pyatspi (not one of a version manager).
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: no python3-pyatspi"; exit 77; }

command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }

WORK="$(mktemp -d)"
XVFB=""
trap '[ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
# The server writes the display it chose: no race with other servers for a free one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$WORK/display")"
mkdir "$WORK/bin" "$WORK/config"
cp "$1/zefirano-window" "$WORK/bin/"
cp -r "$2" "$WORK/bin/dizionari"
export XDG_CONFIG_HOME="$WORK/config"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0

dbus-run-session -- "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/accessibility_tree.py" \
  "$WORK/bin/zefirano-window"
