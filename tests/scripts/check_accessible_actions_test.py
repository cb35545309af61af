"""The view check that refuses a checkable control whose bound check only a click stores, against
the shapes it must catch and the ones it must let through."""

import unittest

from source_check import ROOT, SourceCheckTest, load

REJECTED = {
    "a radio choosing on click": "Item {\n    RadioButton {\n        checked: row.selected\n"
                                 "        onClicked: page.choose(index)\n    }\n}\n",
    "a check box storing on toggle": "Item {\n    CheckBox { checked: rows.selected; onToggled: rows.select(checked) }\n}\n",
    "a switch": "Item {\n    Switch {\n        checked: settings.on\n        onToggled: settings.on = checked\n    }\n}\n",
    "a checkable button": "Item {\n    Button {\n        checkable: true\n        checked: flow.other\n"
                          "        onClicked: flow.choose(true)\n    }\n}\n",
    "a checkable menu item": "Menu {\n    MenuItem {\n        checkable: true\n        checked: chosen\n"
                             "        onTriggered: ask.toggle(id)\n    }\n}\n",
    "a helper only in a child": "Item {\n    CheckBox {\n        checked: a.b\n        onToggled: a.b = checked\n"
                                "        Item { AccessibleClick {} }\n    }\n}\n",
}

ACCEPTED = {
    "the helper": "Item {\n    CheckBox {\n        checked: a.b\n        AccessibleClick {}\n        onToggled: a.b = checked\n    }\n}\n",
    "a reaction to every change": "Item {\n    Switch { checked: a.b; onCheckedChanged: a.b = checked }\n}\n",
    "both actions handled": "Item {\n    RadioButton {\n        checked: a.b\n        onClicked: pick()\n"
                            "        Accessible.onPressAction: pick()\n        Accessible.onToggleAction: pick()\n    }\n}\n",
    "a button that is not checkable": "Item {\n    Button { checked: a.b; onClicked: go() }\n}\n",
    "a literal check": "Item {\n    CheckBox { checked: true; onToggled: a.b = checked }\n}\n",
    "no reaction": "Item {\n    CheckBox { checked: a.b; enabled: false }\n}\n",
    "a mention in a comment": "Item {\n    // CheckBox { checked: a.b; onToggled: a.b = checked }\n}\n",
}


class CheckAccessibleActions(SourceCheckTest):
    check = load("check-accessible-actions.py")

    def test_rejects_a_bound_check_that_only_a_click_stores_on_its_elements_line(self):
        self.assert_each_found_once(REJECTED, lambda finding, line: self.assertRegex(
            line, r"\b(RadioButton|CheckBox|Switch|Button|MenuItem) \{"))

    def test_accepts_controls_whose_actions_store_and_controls_that_store_nothing(self):
        self.assert_none_found(ACCEPTED)

    def test_fails_naming_the_file_and_line_and_reads_only_views(self):
        code, report = self.run_over({"Row.qml": REJECTED["a check box storing on toggle"],
                                      "notes.txt": REJECTED["a switch"]})
        self.assertEqual(code, 1)
        self.assertRegex(report, r"Row\.qml:2: CheckBox .* onToggled")
        self.assertEqual(report.count("\n"), 1)

    def test_the_app_views_pass(self):
        self.assertEqual(self.check.main([str(ROOT / "src")]), 0)


if __name__ == "__main__":
    unittest.main()
