#!/usr/bin/env python3
"""Rejects a plain `TextArea` in a QML view: it keeps Tab as a character, so the keyboard alone
cannot leave it. Views use `FocusTextArea` (src/app/base/qml/FocusTextArea.qml), which passes Tab
and Shift+Tab on and is the one place that holds a TextArea.
Usage: check-text-areas.py <file or folder>...; exits 1 on a finding."""

import importlib.util
import re
import sys
from pathlib import Path

# The text check's QML reading (comments, the report's form) serves this one too.
_spec = importlib.util.spec_from_file_location("check_text_formats", Path(__file__).with_name("check-text-formats.py"))
_qml = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_qml)

PLAIN = re.compile(r"(?<![\w.])TextArea\s*\{")
HOLDER = "FocusTextArea.qml"


def findings(path):
    if path.name == HOLDER:
        return []
    text = _qml.blank_comments(path.read_text(encoding="utf-8"))
    return [(text.count("\n", 0, match.start()) + 1,) for match in PLAIN.finditer(text)]


def main(arguments):
    return _qml.run(arguments, findings, lambda: "a plain TextArea keeps Tab, so the keyboard cannot leave it; "
                    "use FocusTextArea")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
