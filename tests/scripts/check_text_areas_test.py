"""The view check that keeps one text area: every one passes Tab on (FocusTextArea)."""

import unittest

from source_check import ROOT, SourceCheckTest, load

REJECTED = {
    "a text area": 'Item {\n    TextArea { text: "notes" }\n}\n',
    "one inside a scroll view": 'ScrollView {\n    TextArea {\n        wrapMode: TextEdit.Wrap\n    }\n}\n',
}
ACCEPTED = {
    "the app's own": 'Item {\n    FocusTextArea { text: "notes" }\n}\n',
    "a comment": 'Item {\n    // a TextArea { } would keep Tab\n    FocusTextArea {}\n}\n',
    "a longer name": 'Item {\n    MyTextArea {}\n    TextArea.flickable: null\n}\n',
}


class TextAreasTest(SourceCheckTest):
    check = load("check-text-areas.py")
    sample = "View.qml"

    def test_rejects_a_plain_text_area_on_its_line(self):
        self.assert_each_found_once(REJECTED, lambda finding, line: self.assertIn("TextArea", line))

    def test_accepts_the_apps_text_area_and_its_own_file(self):
        self.assert_none_found(ACCEPTED)
        self.assertEqual(self.findings(REJECTED["a text area"], "FocusTextArea.qml"), [])

    def test_fails_naming_the_file_and_line(self):
        code, report = self.run_over({"Row.qml": REJECTED["a text area"]})
        self.assertEqual(code, 1)
        self.assertIn("Row.qml:2: a plain TextArea keeps Tab", report)

    def test_the_app_views_pass(self):
        self.assertEqual(self.check.main([str(ROOT / "src")]), 0)


if __name__ == "__main__":
    unittest.main()
