#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zefirano --export-words FILE: the kept words written for Anki or a spreadsheet, no window.
# Usage: export_words.sh BIN_FOLDER
set -u
bin="$1"
temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# No display: a window started by mistake would fail, and say so.
unset DISPLAY WAYLAND_DISPLAY
export XDG_DATA_HOME="$temp/data"
mkdir -p "$XDG_DATA_HOME/zefirano"
printf 'CAT\tgatto\tThe cat sat\\ton the mat.\t2026-12-01\nHOUSE\tcasa\tHe said "home",\\nthen left.\t2026-12-02\n' \
  >"$XDG_DATA_HOME/zefirano/parole.txt"

"$bin/zefirano" --export-words "$temp/parole.txt" 2>"$temp/err"
check "anki status" 0 "$?"
check "anki stderr" "" "$(cat "$temp/err")"
check "anki file" "$(printf '#separator:tab\n#html:false\n#columns:Inglese\tFrase\tItaliano\nCAT\t"The cat sat\ton the mat."\tgatto\nHOUSE\t"He said ""home"",\nthen left."\tcasa\nEND')" \
  "$(cat "$temp/parole.txt"; echo END)"

"$bin/zefirano" --export-words="$temp/parole.csv"
check "csv status" 0 "$?"
check "csv file" "$(printf 'Inglese,Frase,Italiano\r\nCAT,The cat sat\ton the mat.,gatto\r\nHOUSE,"He said ""home"",\nthen left.",casa\r\nEND')" \
  "$(cat "$temp/parole.csv"; echo END)"

"$bin/zefirano" --export-words 2>"$temp/err"
check "usage status" 64 "$?"
check "usage stderr" "zefirano: --export-words needs one FILE" "$(head -1 "$temp/err")"

"$bin/zefirano" --export-words "$temp/none/parole.txt" 2>"$temp/err"
check "unwritable status" 2 "$?"
check "unwritable stderr" "zefirano: $temp/none/parole.txt: No such file or directory" "$(cat "$temp/err")"

# A FIFO in place of the words: told, never waited on.
rm "$XDG_DATA_HOME/zefirano/parole.txt"
mkfifo "$XDG_DATA_HOME/zefirano/parole.txt"
timeout 10 "$bin/zefirano" --export-words "$temp/fifo.txt" 2>"$temp/err"
check "fifo status" 2 "$?"
check "fifo stderr" "zefirano: $XDG_DATA_HOME/zefirano/parole.txt: not a plain file, not read" "$(cat "$temp/err")"

[[ $failures -eq 0 ]] && echo "export_words: all passed"
exit $((failures > 0))
