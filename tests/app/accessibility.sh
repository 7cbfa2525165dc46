#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the window's accessibility tree through AT-SPI, as a screen reader does, in an X server
# and a D-Bus session of the test's own, and checks the names, the roles and that hidden
# controls are left out; then shows a miss in the window and checks the suggestions' buttons.
# Run under xvfb-run.  Usage: accessibility.sh BIN_FOLDER SAMPLE_DICTIONARY
set -euo pipefail
command -v dbus-run-session >/dev/null || { echo "SKIP: no dbus-run-session"; exit 77; }
# The system's Python, which has Debian's python3-pyatspi (not one of a version manager).
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: no python3-pyatspi"; exit 77; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/bin" "$WORK/config"
cp "$1/zefirano-window" "$WORK/bin/"
cp -r "$2" "$WORK/bin/dizionari"
export XDG_CONFIG_HOME="$WORK/config"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0

exec dbus-run-session -- "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/accessibility_tree.py" \
  "$WORK/bin/zefirano-window"
