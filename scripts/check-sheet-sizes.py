#!/usr/bin/env python3
"""Rejects a sheet (a `Sheet {` of the app's views) that sets its own `width` or `height` other
than through Sheet's fittedWidth() and fittedHeight(): a set size or a margin of its own kept
from `parent` outgrows a laptop's window, or measures an item that is not the window.
Usage: check-sheet-sizes.py <file or folder>...; exits 1 on a finding."""

import importlib.util
import re
import sys
from pathlib import Path

# The text check's QML reading (comments, braces, top-level statements) serves this one too.
_spec = importlib.util.spec_from_file_location("check_text_formats", Path(__file__).with_name("check-text-formats.py"))
_qml = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_qml)

ELEMENT = re.compile(r"(?<![\w.])Sheet\s*\{")
FITTED = {"width": re.compile(r"^\w+\.fittedWidth\(.*\)$", re.S), "height": re.compile(r"^\w+\.fittedHeight\(.*\)$", re.S)}


def findings(path):
    found = []
    for line, _, statements in _qml.elements(path, ELEMENT):
        for statement in statements:
            name, colon, value = statement.partition(":")
            name, value = name.strip(), value.strip()
            if colon and name in FITTED and not FITTED[name].match(value):
                found.append((line, name, value))
    return found


def main(arguments):
    return _qml.run(arguments, findings, lambda name, value: f"a Sheet sets its {name} to `{value}`; ask for it "
                    f"through the sheet's fitted{name.capitalize()}(), which keeps it inside the window")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
