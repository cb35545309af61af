#!/usr/bin/env python3
"""Fails when the layer tables of ARCHITECTURE.md differ from the tables the build's layer checks
read: the core's `nolt_core_layers` (src/core/CMakeLists.txt) and the app's `nolt_app_layers`
(src/app/CMakeLists.txt), each a list of "layer:below,below" entries, bottom first. The document's tables have the header
"| folder | stands on |" and "| area | stands on |", bottom first, "(nothing)" for the bottom.
Usage: check-doc-layers.py [repository]; exits 1 on a difference."""

import re
import sys
from pathlib import Path


def build_list(cmake_text, name):
    """The items of `set(<name> ...)`, in order, without quotes."""
    match = re.search(r"^set\(" + name + r"\b(.*?)^\)", cmake_text, re.S | re.M)
    if not match:
        return None
    body = re.sub(r"#.*", "", match.group(1))
    return [item.strip('"') for item in body.split()]


def layers(root, area, name):
    """(layer, stands on) of the table `name` in src/<area>/CMakeLists.txt, in order."""
    items = build_list((root / "src" / area / "CMakeLists.txt").read_text(), name) or []
    rows = []
    for item in items:
        layer, _, below = item.partition(":")
        rows.append((layer, sorted(filter(None, below.split(",")))))
    return rows


def core_layers(root):
    return layers(root, "core", "nolt_core_layers")


def app_layers(root):
    return layers(root, "app", "nolt_app_layers")


def document_table(text, heading):
    """(layer, stands on) of the document's table whose first column is `heading`, in order."""
    rows, inside = [], False
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells == [heading, "stands on"]:
            inside = True
        elif inside and cells is None:
            break
        elif inside and not set(cells[0]) <= set("-: "):
            below = [] if cells[1] == "(nothing)" else sorted(part.strip() for part in cells[1].split(","))
            rows.append((cells[0], below))
    return rows


def findings(root):
    """What differs, one sentence each."""
    text = (root / "ARCHITECTURE.md").read_text()
    found = []
    for subject, heading, build in (("core", "folder", core_layers(root)), ("app", "area", app_layers(root))):
        written = document_table(text, heading)
        if not build:
            found.append(f"the build's table of the {subject} was not found")
        if written != build:
            found.append(f"ARCHITECTURE.md's table of the {subject} differs from the build's:\n"
                         f"  written: {format_rows(written)}\n  build:   {format_rows(build)}")
    return found


def format_rows(rows):
    return " | ".join(f"{layer}: {', '.join(below) or '-'}" for layer, below in rows) or "(none)"


def main(arguments):
    root = Path(arguments[0]) if arguments else Path(__file__).resolve().parents[1]
    found = findings(root)
    for sentence in found:
        print(sentence, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
