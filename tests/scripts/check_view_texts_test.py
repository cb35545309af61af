"""The view check that keeps one rule for texts: plain literals in views, no `qsTr`."""

import contextlib
import importlib.util
import io
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-view-texts.py"
spec = importlib.util.spec_from_file_location("check_view_texts", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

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


class ViewTextsTest(unittest.TestCase):
    def findings(self, source):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "View.qml"
            path.write_text(source)
            return check.findings(path)

    def test_rejects_each_translation_call_on_its_line(self):
        for name, source in REJECTED.items():
            with self.subTest(name):
                found = self.findings(source)
                self.assertEqual(len(found), 1, found)
                self.assertIn(found[0][1], source.splitlines()[found[0][0] - 1])

    def test_accepts_literals_faces_and_comments(self):
        for name, source in ACCEPTED.items():
            with self.subTest(name):
                self.assertEqual(self.findings(source), [])

    def test_fails_naming_the_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "Row.qml").write_text(REJECTED["a label"])
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                self.assertEqual(check.main([folder]), 1)
            self.assertIn("Row.qml:2: `qsTr` in a view", report.getvalue())
            (Path(folder) / "Row.qml").write_text(ACCEPTED["a literal"])
            self.assertEqual(check.main([folder]), 0)


if __name__ == "__main__":
    unittest.main()
