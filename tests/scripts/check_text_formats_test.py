"""The view check that refuses a computed text shown without a text format, against the shapes
it must catch and the ones it must let through."""

import contextlib
import importlib.util
import io
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-text-formats.py"
spec = importlib.util.spec_from_file_location("check_text_formats", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

REJECTED = {
    "a Text of a model value": "Item {\n    Text {\n        text: model.title\n    }\n}\n",
    "a Label on one line": "Item {\n    Label { text: entry.tags; elide: Text.ElideRight }\n}\n",
    "a joined text": 'Item {\n    Label {\n        text: qsTr("By ") + person.name\n    }\n}\n',
    "a format only in a child": "Item {\n    Label {\n        text: row.excerpt\n"
                                "        Text { textFormat: Text.PlainText; text: \"x\" }\n    }\n}\n",
    "a content item": "Item {\n    Button {\n        contentItem: Label { text: parent.text }\n    }\n}\n",
}

ACCEPTED = {
    "plain text said": "Item {\n    Text {\n        textFormat: Text.PlainText\n        text: model.title\n    }\n}\n",
    "styled text said": "Item {\n    Label { text: notes.html; textFormat: Text.StyledText }\n}\n",
    "a literal": 'Item {\n    Label { text: "Model ID" }\n    Text { text: \'Try\' }\n}\n',
    "a literal with a colon and braces": 'Item {\n    Label { text: "Input: {1} $ / 1M tokens" }\n}\n',
    "no text": "Item {\n    Label { id: spacer; width: 4 }\n}\n",
    "a mention in a comment": "Item {\n    // Label { text: model.title }\n    /* Text { text: x } */\n}\n",
    "a name that only ends in Text": "Item {\n    RichText { text: model.title }\n    Foo.Text2 { text: y }\n}\n",
}


class CheckTextFormats(unittest.TestCase):
    def findings(self, source):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "Sample.qml"
            path.write_text(source)
            return check.findings(path)

    def test_rejects_a_computed_text_without_a_format_on_its_elements_line(self):
        for name, source in REJECTED.items():
            with self.subTest(name):
                found = self.findings(source)
                self.assertEqual(len(found), 1, found)
                self.assertRegex(source.splitlines()[found[0][0] - 1], r"\b(Text|Label) \{")

    def test_accepts_said_formats_literals_and_text_that_only_mentions_elements(self):
        for name, source in ACCEPTED.items():
            with self.subTest(name):
                self.assertEqual(self.findings(source), [])

    def test_fails_naming_the_file_and_line_and_reads_only_views(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "Row.qml").write_text(REJECTED["a Label on one line"])
            (Path(folder) / "notes.txt").write_text(REJECTED["a Text of a model value"])
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                self.assertEqual(check.main([folder]), 1)
            self.assertIn("Row.qml:2: Label shows `entry.tags` without a textFormat", report.getvalue())
            self.assertNotIn("notes.txt", report.getvalue())
            (Path(folder) / "Row.qml").write_text(ACCEPTED["plain text said"])
            self.assertEqual(check.main([folder]), 0)


if __name__ == "__main__":
    unittest.main()
