#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks senses.tsv against the entries and WordNet's common senses.

Usage: check_senses.py ENTRIES_FOLDER

Fails when a common sense of the commonest headwords (make-sense-list) has no row or more than
one, when a row names a sense not in that list, or when an item a row names (= ITEM,
- covered: ITEM) is not an item of its headword's entry (an item: a piece of the Italian part
between "; " and ", ", without its clarifier in parentheses). Exit status 77 when WordNet is
missing.
"""

import os
import re
import subprocess
import sys


def items_of(italian):
    items = set()
    for sense in italian.split("; "):
        for item in sense.split(", "):
            item = re.sub(r"\s*\([^)]*\)", "", item).strip()
            if item:
                items.add(item)
    return items


def main():
    folder = sys.argv[1]
    if not os.path.exists("/usr/share/wordnet/cntlist.rev"):
        print("WordNet 3.0 (wordnet-base) is not installed")
        return 77
    listed = subprocess.run([sys.executable, os.path.join(folder, "make-sense-list")],
                            capture_output=True, text=True, check=True).stdout.splitlines()
    wanted = [tuple(line.split("\t")[:2]) for line in listed]
    entries = {}
    for name in os.listdir(folder):
        if re.fullmatch(r"[A-Z]\.txt", name):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for line in f:
                    if " == " in line and not line.startswith("#"):
                        head, italian = line.rstrip("\n").split(" == ", 1)
                        entries[head] = italian
    problems = []
    rows = {}
    with open(os.path.join(folder, "senses.tsv"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            place = f"senses.tsv:{number}"
            if len(fields) != 3:
                problems.append(f"{place}: not HEADWORD<TAB>SENSE<TAB>HOW")
                continue
            head, sense, how = fields
            if (head, sense) in rows:
                problems.append(f"{place}: {head} {sense} twice")
            rows[(head, sense)] = how
            if how == "- rare":
                continue
            match = re.fullmatch(r"(= |- covered: )(.+)", how)
            if not match:
                problems.append(f"{place}: '{how}' is none of '= ITEM', '- covered: ITEM', '- rare'")
            elif head not in entries:
                problems.append(f"{place}: {head} has no entry")
            elif match.group(2) not in items_of(entries[head]):
                problems.append(f"{place}: '{match.group(2)}' is no item of {head} == {entries[head]}")
    for key in wanted:
        if key not in rows:
            problems.append(f"senses.tsv: no row for {key[0]} {key[1]}")
    for key in set(rows) - set(wanted):
        problems.append(f"senses.tsv: {key[0]} {key[1]} is no common sense of the commonest headwords")
    for p in problems[:200]:
        print("FAILED:", p)
    print(f"{len(rows)} rows for {len(wanted)} common senses; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
