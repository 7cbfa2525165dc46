#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the window and reads its accessibility tree through AT-SPI (pyatspi).
import subprocess
import sys
import time

import pyatspi

TITLE = "Zefirano Inglese-Italiano 1.0"
# The controls a screen reader must find, by name and role.
EXPECTED = [
    ("Testo inglese", "text"),
    ("Traduzione italiana", "text"),
    ("Frasi e sottostringhe", "check box"),
    ("Avanzamento della ricerca", "progress bar"),
    ("Esci", "push button"),
    ("Sito web", "label"),
    ("Istruzioni", "label"),
]
failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
    if not ok:
        failures.append(what)


def find_application():
    """The application whose window carries the title (waits up to a minute: on a loaded
    machine the bus and the window take their time)."""
    for _ in range(600):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                if window is not None and window.name == TITLE:
                    return app
        time.sleep(0.1)
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def tree(app):
    nodes = []
    for node, depth in walk(app):
        states = node.getState()
        nodes.append({
            "node": node,
            "role": node.getRoleName(),
            "name": node.name or "",
            "description": node.description or "",
            "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
            "showing": states.contains(pyatspi.STATE_SHOWING),
            "visible": states.contains(pyatspi.STATE_VISIBLE),
        })
    return nodes


# The accessibility bus and its registry are up before the window starts: a window that asks for
# the bus while it is still being launched never joins it.
for _ in range(600):
    try:
        pyatspi.Registry.getDesktop(0).childCount
        break
    except Exception:  # the registry is not answering yet
        time.sleep(0.1)
window = subprocess.Popen([sys.argv[1]])
try:
    app = find_application()
    check("the window is on the accessibility bus", app is not None)
    if app is None:
        sys.exit(1)
    # The tree is complete once every control expected is on it: wait for that, not a time.
    def complete(nodes):
        return all(any(n["name"] == name and n["role"] == role for n in nodes)
                   for name, role in EXPECTED)

    nodes = tree(app)
    for _ in range(300):
        if complete(nodes):
            break
        time.sleep(0.1)
        nodes = tree(app)
    for n in nodes:
        print("  %-14s %-32s focusable=%d showing=%d" %
              (n["role"], n["name"], n["focusable"], n["showing"]))

    def named(name, role):
        return [n for n in nodes if n["name"] == name and n["role"] == role]

    for name, role in EXPECTED:
        found = named(name, role)
        check("%s is a %s" % (name, role), len(found) == 1,
              "found %d" % len(found))
        if found:
            check("%s has a description" % name, found[0]["description"] != "")

    bar = named("Avanzamento della ricerca", "progress bar")
    if bar:
        value = bar[0]["node"].queryValue()
        check("the progress bar tells its value", value.currentValue == 0,
              str(value.currentValue))

    # The group box's title no longer names the panes and the bar.
    check("only the group box is named after the title",
          [n["role"] for n in nodes if n["name"] == TITLE.upper()] in ([], ["panel"]),
          str([n["role"] for n in nodes if n["name"] == TITLE.upper()]))
    # Hidden controls are not exposed: the hidden button, the query box, the miss row.
    check("the hidden button is not exposed",
          not [n for n in nodes if n["name"] == "TRADUZIONE"])
    check("the miss row is not exposed while there is no miss",
          not [n for n in nodes if n["name"] == "Voce non trovata"])
    # The window's controls are the group box's children; inside the text panes the toolkit's
    # own scroll bars are exposed hidden, but never focusable.
    group = [n for n in nodes if n["role"] == "panel" and n["name"] == TITLE][0]["node"]
    controls = [group.getChildAtIndex(i) for i in range(group.childCount)]
    check("every control of the window exposed is shown",
          all(c.getState().contains(pyatspi.STATE_SHOWING) for c in controls),
          str([(c.getRoleName(), c.name) for c in controls
               if not c.getState().contains(pyatspi.STATE_SHOWING)]))
    check("nothing hidden is focusable",
          not [n for n in nodes if n["focusable"] and not n["showing"]])
    check("every focusable control has a name",
          all(n["name"] for n in nodes if n["focusable"]),
          str([(n["role"], n["name"]) for n in nodes if n["focusable"] and not n["name"]]))
    texts = [n for n in nodes if n["role"] == "text"]
    check("two text panes, no hidden query box", len(texts) == 2, str(len(texts)))
finally:
    window.terminate()
    window.wait(10)

sys.exit(1 if failures else 0)
