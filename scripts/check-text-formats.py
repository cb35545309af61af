#!/usr/bin/env python3
"""Rejects a QML `Text` or `Label` that shows a computed text without saying how to read it.
Qt takes such a text as rich text whenever it looks like markup, so a title, tag, passage or
answer holding `<img src=…>` would draw a local image. A text that is a literal is the app's
own and may stay as it is; any other needs an explicit `textFormat`.
Usage: check-text-formats.py <file or folder>...; exits 1 on a finding."""

import re
import sys
from pathlib import Path

ELEMENT = re.compile(r"(?<![\w.])(Text|Label)\s*\{")
LITERAL = re.compile(r"""^(?:"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')$|^-?\d+(?:\.\d+)?$""")


def string_end(text, start):
    """Where the string literal opened at `start` ends (just past its closing quote, or its line's
    end when it has none)."""
    quote, k, n = text[start], start + 1, len(text)
    while k < n and text[k] != quote and text[k] != "\n":
        k += 2 if text[k] == "\\" else 1
    return k + 1


def blank_comments(text):
    """The text with comments turned into spaces, strings kept (positions and lines kept)."""
    out, i, n = list(text), 0, len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out[i:end] = " " * (end - i)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out[i:end] = [c if c == "\n" else " " for c in text[i:end]]
            i = end
        elif text[i] in "\"'":
            i = string_end(text, i)
        else:
            i += 1
    return "".join(out)


def top_level_properties(body):
    """The `name: value` statements directly inside an element's braces (not in its children),
    split at line breaks and semicolons outside brackets and strings."""
    statements, current, depth, i, n = [], [], 0, 0, len(body)
    while i < n:
        c = body[i]
        if c in "\"'":
            end = string_end(body, i)
            current.append(body[i:end])
            i = end
            continue
        if c in "{([":
            depth += 1
        elif c in "})]":
            depth -= 1
        if depth == 0 and c in "\n;":
            statements.append("".join(current).strip())
            current = []
        elif depth == 0 or current:
            current.append(c)
        i += 1
    statements.append("".join(current).strip())
    return [s for s in statements if s]


def closing_brace(text, open_index):
    depth, i, n = 0, open_index, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            i = string_end(text, i)
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return n


def elements(path, element):
    """(line, top-level statements) of each object the pattern `element` (ending in its "{")
    opens in the view at path, its comments left out."""
    text = blank_comments(path.read_text(encoding="utf-8"))
    for match in element.finditer(text):
        open_index = match.end() - 1
        body = text[open_index + 1:closing_brace(text, open_index)]
        yield text.count("\n", 0, match.start()) + 1, match, top_level_properties(body)


def findings(path):
    found = []
    for line, match, properties in elements(path, ELEMENT):
        values = {}
        for statement in properties:
            name, colon, value = statement.partition(":")
            if colon:
                values.setdefault(name.strip(), value.strip())
        shown = values.get("text")
        if shown is None or "textFormat" in values or LITERAL.match(shown):
            continue
        found.append((line, match.group(1), shown))
    return found


def run(arguments, find, say):
    """Reports each finding of `find` in the views named by `arguments` (files or folders) as
    "path:line: " and what `say` makes of the rest of it; 1 when there is one, else 0."""
    files = []
    for argument in arguments:
        root = Path(argument)
        files += sorted(root.rglob("*.qml")) if root.is_dir() else [root]
    count = 0
    for path in files:
        for line, *rest in find(path):
            print(f"{path}:{line}: {say(*rest)}", file=sys.stderr)
            count += 1
    return 1 if count else 0


def main(arguments):
    return run(arguments, findings, lambda kind, shown: f"{kind} shows `{shown}` without a textFormat "
               "(Text.PlainText, or the notes' renderer's Text.StyledText)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
