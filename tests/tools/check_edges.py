#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the edges between the project's libraries, as the build states them.

Usage: check_edges.py BUILD_FOLDER SOURCE_FOLDER

Reads the build's code model (CMake's file API, which the top CMakeLists.txt asks for) and fails
when:
  - a file includes a header of the project's whose library its target does not link (directly
    or through the libraries it links): a header belongs to the library that compiles the .cpp
    file of the same name, else to the libraries that compile files in its folder;
  - the README's list of the core libraries' dependencies differs from the build's (the lines
    between "<!-- dependencies -->" and "<!-- /dependencies -->", each edge that no longer path
    implies; the expected lines are printed).
"""

import glob
import json
import os
import re
import sys

CORE = ["base", "text", "format", "query", "forms", "lookup", "suggest", "speech", "channel",
        "importer", "notebook"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def load_targets(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not indexes:
        print(f"no code model in {build}: CMake writes it from the second configure on "
              "(scripts/lib.sh asks for it before the first); run cmake on the build folder again")
        sys.exit(77)
    index = indexes[-1]
    with open(index) as f:
        codemodel = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel)) as f:
        config = json.load(f)["configurations"][0]
    targets = {}
    for entry in config["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            targets[entry["id"]] = json.load(f)
    return targets


def main():
    build, source = sys.argv[1], os.path.realpath(sys.argv[2])
    targets = load_targets(build)
    by_name = {t["name"]: t for t in targets.values()}
    sources = {}  # target name -> its source files, relative to the source folder
    for t in targets.values():
        files = []
        for s in t.get("sources", []):
            path = s["path"]
            if os.path.isabs(path):
                path = os.path.relpath(os.path.realpath(path), source)
            if not path.startswith("..") and path.endswith((".cpp", ".h")):
                files.append(path)
        sources[t["name"]] = files

    def deps(name):
        return [targets[d["id"]]["name"] for d in by_name[name].get("dependencies", [])]

    closure = {}

    def reach(name):
        if name not in closure:
            closure[name] = {name}
            for d in deps(name):
                closure[name] |= reach(d)
        return closure[name]

    owners_by_stem, owners_by_folder = {}, {}
    for name, files in sources.items():
        for path in files:
            stem, _ = os.path.splitext(path)
            owners_by_stem.setdefault(stem, set()).add(name)
            owners_by_folder.setdefault(os.path.dirname(path), set()).add(name)

    def owners(header):
        stem, _ = os.path.splitext(header)
        return owners_by_stem.get(stem) or owners_by_folder.get(os.path.dirname(header), set())

    problems = []
    checked = set()

    def check(path, allowed, who):
        with open(os.path.join(source, path), encoding="utf-8") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            if "/" not in header:
                header = os.path.join(os.path.dirname(path), header)
            if not os.path.exists(os.path.join(source, header)):
                continue  # generated, or Qt's
            own = owners(header)
            if own and not own & allowed:
                problems.append(f"{path}: includes {header} of {', '.join(sorted(own))}, "
                                f"which {who} does not link")

    for name, files in sorted(sources.items()):
        allowed = reach(name)
        for path in files:
            check(path, allowed, name)
            checked.add(path)
    # Headers that no target lists: checked against the libraries of their own folder.
    for folder, names in owners_by_folder.items():
        for header in glob.glob(os.path.join(source, folder, "*.h")):
            path = os.path.relpath(header, source)
            if path in checked:
                continue
            allowed = set().union(*(reach(n) for n in owners(path) or names))
            check(path, allowed, " or ".join(sorted(owners(path) or names)))

    # The README's sentence on the core's dependencies.
    lines = []
    for folder in CORE:
        libs = sorted(n for n in owners_by_folder.get(folder, set())
                      if by_name[n]["type"].endswith("_LIBRARY"))
        if not libs:
            continue
        uses = set()
        for lib in libs:
            for d in deps(lib):
                for path in sources.get(d, []):
                    top = path.split("/")[0]
                    if top in CORE and top != folder:
                        uses.add(top)
        # Only the edges that no longer path implies: suggest/ -> lookup/ says lookup/'s own.
        implied = set()
        for lib in libs:
            for d in deps(lib):
                for dd in reach(d) - {d}:
                    implied |= {p.split("/")[0] for p in sources.get(dd, [])}
        uses -= implied
        arrow = ", ".join(f"`{u}/`" for u in sorted(uses, key=CORE.index)) or "nothing of the project's"
        lines.append(f"- `{folder}/` → {arrow}")
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    block = re.search(r"<!-- dependencies -->\n(.*?)<!-- /dependencies -->", readme, re.S)
    if not block:
        problems.append("README.md: no <!-- dependencies --> block")
    elif block.group(1).strip().splitlines() != lines:
        problems.append("README.md: the dependencies block differs from the build's; it should read:\n"
                        + "\n".join(lines))

    for p in problems:
        print("FAILED:", p)
    print(f"{len(checked)} files checked against the libraries their targets link")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
