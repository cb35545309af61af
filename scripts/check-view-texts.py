#!/usr/bin/env python3
"""Rejects `qsTr` in a QML view. The app's texts have one rule: a view's fixed labels are plain
literals, and every text that depends on state comes from its face in C++, where it is tested.
Nolt ships no translation catalogs, so `qsTr` would only make two spellings of one rule.
Usage: check-view-texts.py <file or folder>...; exits 1 on a finding."""

import importlib.util
import re
import sys
from pathlib import Path

# The text check's QML reading (comments, the report's form) serves this one too.
_spec = importlib.util.spec_from_file_location("check_text_formats", Path(__file__).with_name("check-text-formats.py"))
_qml = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_qml)

TRANSLATED = re.compile(r"(?<![\w.])(qsTr|qsTranslate|qsTrId)\s*\(")


def findings(path):
    text = _qml.blank_comments(path.read_text(encoding="utf-8"))
    return [(text.count("\n", 0, match.start()) + 1, match.group(1)) for match in TRANSLATED.finditer(text)]


def main(arguments):
    return _qml.run(arguments, findings, lambda call: f"`{call}` in a view: write the label as a plain literal, "
                    "or give a computed text from the face")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
