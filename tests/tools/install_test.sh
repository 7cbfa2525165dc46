#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and runs the programs through their links there.
# Usage: install_test.sh BUILD_FOLDER
set -euo pipefail
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

status=0
for path in bin/zefirano bin/zefirano-lookup lib/zefirano/zefirano lib/zefirano/zefirano-window lib/zefirano/zefirano-lookup \
            lib/zefirano/dizionari/ei_A.txt "lib/zefirano/dizionari/ei_$(printf '\xc3\x89').txt" \
            share/applications/zefirano.desktop share/icons/hicolor/32x32/apps/zefirano.png \
            share/icons/hicolor/scalable/apps/zefirano.svg share/man/man1/zefirano.1 \
            share/man/man1/zefirano-lookup.1; do
  if [ ! -e "$PREFIX/$path" ]; then
    echo "FAILED: $path is not installed"
    status=1
  fi
done
[ -L "$PREFIX/bin/zefirano-lookup" ] || { echo "FAILED: bin/zefirano-lookup is no link"; status=1; }

# Started through the link from another folder, the program finds the dictionary installed
# beside it.
out="$(cd / && "$PREFIX/bin/zefirano-lookup" 'Cat.')" || { echo "FAILED: zefirano-lookup exited $?"; status=1; }
case "$out" in
  "CAT == "*) echo "ok: $out" ;;
  *) echo "FAILED: unexpected output: $out"; status=1 ;;
esac
grep -q '^Exec=zefirano$' "$PREFIX/share/applications/zefirano.desktop" || { echo "FAILED: desktop file"; status=1; }
exit $status
