#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configuring with ZEFIRANO_REQUIRE_FREEDICT=ON fails, with a message naming the packages, when
# FreeDict is missing; without the option the same build makes the default dictionary from the
# team's files alone.
# Usage: require_freedict_test.sh SOURCE_FOLDER
set -euo pipefail
SOURCE="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
options=(-DZEFIRANO_BUILD_APP=OFF -DZEFIRANO_BUILD_TESTS=OFF -DZEFIRANO_BUILD_BENCH=OFF
  -DZEFIRANO_DICTD_FOLDER="$WORK/no-dictd")

status=0
if timeout 120 cmake -S "$SOURCE" -B "$WORK/required" -G Ninja -DZEFIRANO_REQUIRE_FREEDICT=ON \
  "${options[@]}" >"$WORK/required.log" 2>&1; then
  echo "FAILED: configuring succeeded without FreeDict"
  status=1
elif grep -q 'dict-freedict-eng-ita' "$WORK/required.log"; then
  echo "ok: configuring refused without FreeDict"
else
  cat "$WORK/required.log"
  echo "FAILED: the message does not name the FreeDict packages"
  status=1
fi

if timeout 120 cmake -S "$SOURCE" -B "$WORK/fallback" -G Ninja "${options[@]}" >"$WORK/fallback.log" 2>&1 &&
  grep -q "Default dictionary: the team's alone" "$WORK/fallback.log" &&
  timeout 900 cmake --build "$WORK/fallback" --target default_dictionary >>"$WORK/fallback.log" 2>&1 &&
  [ "$(cat "$WORK/fallback/default-dictionary.source")" = team ] &&
  grep -q $'^HOUSE == casa' "$WORK/fallback/bin/dizionari/ei_H.txt" &&
  grep -q $'^ITALY == Italia\r$' "$WORK/fallback/bin/dizionari/ei_I.txt"; then
  echo "ok: without the option the team's dictionary alone is the default"
else
  tail -40 "$WORK/fallback.log"
  echo "FAILED: building without FreeDict"
  status=1
fi
exit $status
