#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists what a screen reader reads of a running program through the AT-SPI bus.

Usage: list-accessible.py [PROGRAM] [--wait SECONDS]

Prints the program's accessible tree, one line an object: its role, its name in quotes and the
states a screen reader speaks (focused, pressed, checked, unavailable). Objects a screen reader
skips (not showing) are listed with "hidden". Exits with 1 when the program is not on the bus or
a shown push button has no name.

Run it on the same session bus as the program, started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1;
tools/check-accessible.sh does so for the viewer under a virtual X server. It needs Debian's
python3-pyatspi and at-spi2-core (tools/install-deps.sh accessible).
"""

import sys
import time

import pyatspi

SPOKEN_STATES = [
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_PRESSED, "pressed"),
    (pyatspi.STATE_CHECKABLE, "checkable"),
    (pyatspi.STATE_CHECKED, "checked"),
]


def find_program(name, wait):
    deadline = time.monotonic() + wait
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.5)


def describe(obj, depth, unnamed):
    states = obj.getState()
    words = [word for state, word in SPOKEN_STATES if states.contains(state)]
    if not states.contains(pyatspi.STATE_SENSITIVE):
        words.append("unavailable")
    shown = states.contains(pyatspi.STATE_SHOWING)
    if not shown:
        words.append("hidden")
    role = obj.getRoleName()
    if role == "push button" and shown and not obj.name:
        unnamed.append(obj)
    line = "  " * depth + role + ' "' + obj.name + '"'
    if words:
        line += " [" + ", ".join(words) + "]"
    print(line)
    for child in obj:
        if child is not None:
            describe(child, depth + 1, unnamed)


def main(argv):
    name = "Viewer"
    wait = 20.0
    args = list(argv[1:])
    while args:
        arg = args.pop(0)
        if arg == "--wait" and args:
            wait = float(args.pop(0))
        else:
            name = arg
    app = find_program(name, wait)
    if app is None:
        print(name + ": not on the accessibility bus", file=sys.stderr)
        return 1
    unnamed = []
    describe(app, 0, unnamed)
    if unnamed:
        print(str(len(unnamed)) + " shown push buttons without a name", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
