#!/usr/bin/env python3
"""Rejects a checkable QML control whose `checked` follows a binding and whose only reaction is
to a click (`onClicked`, `onToggled`, `onTriggered`). A screen reader's press or toggle action
(Qt 6.4) only flips `checked`: it emits neither clicked() nor toggled(), so such a control shows
the new state and stores nothing. The control must hold an `AccessibleClick {}` (which makes both
actions click it), react in `onCheckedChanged`, or handle both `Accessible.onPressAction` and
`Accessible.onToggleAction` itself.
Usage: check-accessible-actions.py <file or folder>...; exits 1 on a finding."""

import importlib.util
import re
import sys
from pathlib import Path

# The text check's QML reading (comments, braces, top-level statements) serves this one too.
_spec = importlib.util.spec_from_file_location("check_text_formats", Path(__file__).with_name("check-text-formats.py"))
_qml = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_qml)

ALWAYS_CHECKABLE = ("CheckBox", "RadioButton", "Switch", "CheckDelegate", "RadioDelegate", "SwitchDelegate")
CHECKABLE_WHEN_SAID = ("Button", "ToolButton", "RoundButton", "TabButton", "MenuItem", "ItemDelegate", "Action")
ELEMENT = re.compile(r"(?<![\w.])(" + "|".join(ALWAYS_CHECKABLE + CHECKABLE_WHEN_SAID) + r")\s*\{")
CLICK_REACTIONS = ("onClicked", "onToggled", "onTriggered")
LITERAL = re.compile(r"^(true|false)$")
HELPER = re.compile(r"^AccessibleClick\s*\{")


def findings(path):
    found = []
    for line, match, statements in _qml.elements(path, ELEMENT):
        values = {}
        for statement in statements:
            name, colon, value = statement.partition(":")
            if colon:
                values.setdefault(name.strip(), value.strip())
        kind = match.group(1)
        if kind in CHECKABLE_WHEN_SAID and values.get("checkable", "false") == "false":
            continue
        checked = values.get("checked")
        if checked is None or LITERAL.match(checked):
            continue
        reactions = [name for name in CLICK_REACTIONS if name in values]
        if not reactions or "onCheckedChanged" in values:
            continue
        if any(HELPER.match(statement) for statement in statements):
            continue
        if "Accessible.onPressAction" in values and "Accessible.onToggleAction" in values:
            continue
        found.append((line, kind, reactions[0]))
    return found


def main(arguments):
    return _qml.run(arguments, findings, lambda kind, reaction: f"{kind} with a bound `checked` reacts only in "
                    f"{reaction}; a screen reader's toggle stores nothing (give it an AccessibleClick {{}}, or "
                    "react in onCheckedChanged)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
