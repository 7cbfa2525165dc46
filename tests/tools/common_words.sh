#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts how many of 200 common English words the default dictionary (the team's, with FreeDict's
# reviewed lines where FreeDict is installed) answers exactly.
# Usage: common_words.sh BIN_FOLDER WORD_LIST MINIMUM
# Exits 77 (skipped) when the build made no default dictionary of its own.
set -euo pipefail
BIN="$1"
WORDS="$2"
MINIMUM="$3"
# The build says what the default dictionary is made of: "team+freedict" or "team".
if [ -z "$(cat "$BIN/../default-dictionary.source" 2>/dev/null)" ]; then
  echo "the build made no default dictionary: nothing to count"
  exit 77
fi
found=0
total=0
missing=()
while read -r word; do
  total=$((total + 1))
  if "$BIN/zefirano-lookup" "$word" >/dev/null; then found=$((found + 1)); else missing+=("$word"); fi
done < "$WORDS"
echo "the default dictionary answers $found of $total common words"
echo "not found: ${missing[*]}"
[ "$found" -ge "$MINIMUM" ]
