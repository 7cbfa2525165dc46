#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry is valid and offers the desktop-wide lookup as an action.
# Usage: desktop_file.sh zefirano.desktop
set -euo pipefail

status=0
desktop-file-validate "$1" | grep -E ': (error|warning):' && status=1
grep -qx 'Actions=traduci-selezione;' "$1" || { echo "FAILED: no Actions key"; status=1; }
action="$(sed -n '/^\[Desktop Action traduci-selezione\]$/,/^\[/p' "$1")"
grep -qx 'Name=Traduci la selezione' <<<"$action" || { echo "FAILED: action name"; status=1; }
grep -qx 'Exec=zefirano --selection' <<<"$action" || { echo "FAILED: action command"; status=1; }
exit $status
