"""The view check that keeps one rule for texts: plain literals in views, no `qsTr`."""

import unittest

from source_check import SourceCheckTest, load

REJECTED = {
    "a label": 'Item {\n    Label { text: qsTr("Done") }\n}\n',
    "a joined text": 'Item {\n    Button {\n        text: qsTranslate("Row", "By ") + name\n    }\n}\n',
    "an id": 'Item {\n    property string title: qsTrId("meeting-title")\n}\n',
    "a spaced call": 'Item {\n    ToolTip.text: qsTr ("Play")\n}\n',
}
ACCEPTED = {
    "a literal": 'Item {\n    Label { text: "Done" }\n}\n',
    "a face's text": 'Item {\n    Label { text: App.detail.title; textFormat: Text.PlainText }\n}\n',
    "a comment": 'Item {\n    // qsTr("Done") is not used here\n    Label { text: "Done" }\n}\n',
    "a longer name": 'Item {\n    function myqsTr(x) { return x }\n    Label { text: helper.qsTr2 }\n}\n',
}


class ViewTextsTest(SourceCheckTest):
    check = load("check-view-texts.py")
    sample = "View.qml"

    def test_rejects_each_translation_call_on_its_line(self):
        self.assert_each_found_once(REJECTED, lambda finding, line: self.assertIn(finding[1], line))

    def test_accepts_literals_faces_and_comments(self):
        self.assert_none_found(ACCEPTED)

    def test_fails_naming_the_file_and_line(self):
        code, report = self.run_over({"Row.qml": REJECTED["a label"]})
        self.assertEqual(code, 1)
        self.assertIn("Row.qml:2: `qsTr` in a view", report)
        self.assertEqual(self.run_over({"Row.qml": ACCEPTED["a literal"]}), (0, ""))


if __name__ == "__main__":
    unittest.main()
