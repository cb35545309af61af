#!/usr/bin/env python3
"""Rejects a `co_await` where g++ 12 miscompiles it: inside the condition or header of an
`if`, `while`, `for` or `switch` or in the unbraced body of one, in a statement with `?:`, or inside an argument of a macro
that expands into a condition (assert, GoogleTest's EXPECT_* and ASSERT_*), or a temporary made
by braces inside the awaited expression: a lambda that captures by copy, or `Type{...}` with
something in its braces (g++ 12 destroys such a temporary twice). Bind the awaited value, or the
temporary, to a variable first. Usage: check-coawait.py <file or folder>...; exits 1 on a finding."""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".cpp", ".cc", ".h", ".hpp"}
CONDITION_OPENERS = re.compile(
    r"\b(?:(if)\s*(?:constexpr\s*)?|(while|for|switch)\s*|((?:EXPECT|ASSERT)_[A-Z0-9_]+|assert)\s*)\(")
AWAIT = re.compile(r"\bco_await\b")


def blank_out(text):
    """The text with comments and string and character literals turned into spaces (line
    breaks kept, so positions still give line numbers)."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i + 2, end - 1)
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):  # not a digit separator
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i + 1, min(k, n))
            i = k + 1
        else:
            i += 1
    return "".join(out)


def closing(text, open_index, pair="()"):
    """Where the bracket at `open_index` closes (its pair: "()", "[]" or "{}"), or the text's end."""
    depth = 0
    for k in range(open_index, len(text)):
        if text[k] == pair[0]:
            depth += 1
        elif text[k] == pair[1]:
            depth -= 1
            if depth == 0:
                return k
    return len(text)


# What follows a lambda's introducer.
AFTER_INTRODUCER = re.compile(r"\s*(?:\(|\{|mutable\b|->|<)")
# A temporary made by braces: `Name{`, or `{` where an argument or initializer starts.
BRACED = re.compile(r"(?:[\w>]\s*|(?<=[(,=])\s*)\{")
REFERENCE_CAPTURE = re.compile(r"^(?:&|this|&\s*\w+(?:\s*=.*)?)$", re.S)


def awaited_expression(text, start):
    """The text from a co_await to the end of its statement or of the parentheses around it."""
    depth = 0
    for k in range(start, len(text)):
        c = text[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return text[start:k]
        elif c == ";" and depth == 0:
            return text[start:k]
    return text[start:]


def braced_temporaries(expression):
    """What in an awaited expression g++ 12 destroys twice: lambdas capturing by copy and
    non-empty brace-initialized temporaries outside lambda bodies, as offsets with a message."""
    found = []
    skip_until = -1
    k = 0
    while k < len(expression):
        introducer_end = lambda_introducer_end(expression, k)
        if introducer_end is not None:
            if copies_captures(expression[k + 1:introducer_end]):
                found.append((k + 1, "a lambda capturing by copy inside a co_await expression"))
            body = expression.find("{", introducer_end)
            k = closing(expression, body, "{}") + 1 if body >= 0 else len(expression)
            continue
        braced = BRACED.match(expression, k)
        if braced and k > skip_until:
            close = closing(expression, braced.end() - 1, "{}")
            if expression[braced.end():close].strip():
                found.append((k, "a temporary made by braces inside a co_await expression"))
            skip_until = close
        k += 1
    return found


def lambda_introducer_end(expression, k):
    """Where the lambda introducer opening at `k` closes: a `[` where an expression starts (not
    a subscript), its captures (brackets inside them matched), then what follows an introducer;
    None when no introducer opens there."""
    if expression[k] != "[":
        return None
    before = expression[:k].rstrip()
    if before and (before[-1].isalnum() or before[-1] in "_)]"):
        return None
    close = closing(expression, k, "[]")
    return close if AFTER_INTRODUCER.match(expression, close + 1) else None


def copies_captures(captures):
    """Whether a capture list copies: its items split at the commas outside an initializer's
    brackets, so `&r = f(x, y)` stays one reference."""
    items, depth, start = [], 0, 0
    for k, c in enumerate(captures + ","):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            items.append(captures[start:k].strip())
            start = k + 1
    return any(item and not REFERENCE_CAPTURE.match(item) for item in items)


def findings(path):
    text = blank_out(path.read_text(encoding="utf-8", errors="replace"))

    def line_of(index):
        return text.count("\n", 0, index) + 1

    found = set()
    for match in CONDITION_OPENERS.finditer(text):
        what = next(group for group in match.groups() if group)
        start = match.end() - 1
        inside = text[start:closing(text, start)]
        for awaited in AWAIT.finditer(inside):
            where = "an argument of " + what if what[0].isupper() or what == "assert" else "the condition of " + what
            found.add((line_of(start + awaited.start()), f"co_await in {where}"))
        # The one statement of an unbraced body shares its line's shape with the condition.
        if what in ("if", "while", "for"):
            after = closing(text, start) + 1
            body = text[after:].lstrip()
            if not body.startswith("{"):
                statement = body[:body.find(";") + 1] if ";" in body else body
                awaited = AWAIT.search(statement)
                if awaited:
                    offset = len(text) - len(body) + awaited.start()
                    found.add((line_of(offset), f"co_await in the unbraced body of {what}"))
    for awaited in AWAIT.finditer(text):
        if text[:awaited.start()].rstrip().endswith("operator"):
            continue
        for _, message in braced_temporaries(awaited_expression(text, awaited.end())):
            found.add((line_of(awaited.start()), message))
    statement_start = 0
    for k, c in enumerate(text + ";"):
        if c in ";{}":
            statement = text[statement_start:k]
            awaited = AWAIT.search(statement)
            if awaited and "?" in statement:
                found.add((line_of(statement_start + awaited.start()), "co_await in a statement with ?:"))
            statement_start = k + 1
    return sorted(found)


def sources(arguments):
    for argument in arguments:
        path = Path(argument)
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
        elif path.is_file():
            yield path


def main(arguments):
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for path in sources(arguments):
        for line, message in findings(path):
            print(f"{path}:{line}: {message}: g++ 12 miscompiles it; bind the awaited value or the temporary to a variable first",
                  file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
