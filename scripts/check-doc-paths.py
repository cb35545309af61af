#!/usr/bin/env python3
"""Fails when README.md, ARCHITECTURE.md or CONTRIBUTING.md names a repository path that does not
exist, so the documents move with the code they describe.

A path is a word of an inline code span (fenced blocks are examples, not names) that holds a "/"
or ends in a source or document extension; it is read relative to the repository's root, and a
`<placeholder>` or `*` in it matches any name. Not a repository path, so not checked: a word
starting with "~", "/", "$" or "<" (the person's home, the system, the environment, a folder
given at run time), one under build/ (made by the build), a URL or other "scheme:" text, a word
holding a quote or "=" (code and settings), and a single name ending in "/" (a kind of folder,
such as qt/).
Usage: check-doc-paths.py [repository]; exits 1 on a missing path."""

import re
import sys
from pathlib import Path

DOCUMENTS = ("README.md", "ARCHITECTURE.md", "CONTRIBUTING.md")
EXTENSIONS = (".md", ".txt", ".json", ".cmake", ".h", ".cpp", ".qml", ".js", ".mjs", ".py", ".sh",
              ".supp", ".conf", ".svg", ".dict")
SPAN = re.compile(r"`([^`]+)`")
OUTSIDE = re.compile(r"""^[~/$<]|^build/|^[A-Za-z][\w+.-]*:|["'=]""")
PLACEHOLDER = re.compile(r"<[^<>/]*>")


def without_fences(text):
    """The text with every fenced block's lines blanked, so line numbers stay."""
    lines, fenced = [], False
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append("")
        else:
            lines.append("" if fenced else line)
    return "\n".join(lines)


def named_paths(text):
    """(line, path) of every repository path the text names."""
    text = without_fences(text)
    found = []
    for span in SPAN.finditer(text):
        line = text.count("\n", 0, span.start()) + 1
        for word in span.group(1).split():
            if "/" not in word and not word.endswith(EXTENSIONS):
                continue
            if OUTSIDE.search(word) or re.fullmatch(r"[^/]+/", word):
                continue
            found.append((line, word))
    return found


def exists(root, path):
    pattern = PLACEHOLDER.sub("*", path.rstrip("/"))
    matches = root.glob(pattern) if "*" in pattern else [root / pattern]
    wanted_folder = path.endswith("/")
    return any(match.exists() and (match.is_dir() or not wanted_folder) for match in matches)


def findings(root):
    """(document, line, path) of every named path missing from the repository at `root`."""
    missing = []
    for name in DOCUMENTS:
        document = root / name
        if not document.exists():
            missing.append((name, 0, name))
            continue
        for line, path in named_paths(document.read_text()):
            if not exists(root, path):
                missing.append((name, line, path))
    return missing


def main(arguments):
    root = Path(arguments[0]) if arguments else Path(__file__).resolve().parents[1]
    missing = findings(root)
    for document, line, path in missing:
        print(f"{document}:{line}: `{path}` is no file or folder of the repository", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
