"""The view check that keeps one text area: every one passes Tab on (FocusTextArea)."""

import contextlib
import importlib.util
import io
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-text-areas.py"
spec = importlib.util.spec_from_file_location("check_text_areas", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

REJECTED = {
    "a text area": 'Item {\n    TextArea { text: "notes" }\n}\n',
    "one inside a scroll view": 'ScrollView {\n    TextArea {\n        wrapMode: TextEdit.Wrap\n    }\n}\n',
}
ACCEPTED = {
    "the app's own": 'Item {\n    FocusTextArea { text: "notes" }\n}\n',
    "a comment": 'Item {\n    // a TextArea { } would keep Tab\n    FocusTextArea {}\n}\n',
    "a longer name": 'Item {\n    MyTextArea {}\n    TextArea.flickable: null\n}\n',
}


class TextAreasTest(unittest.TestCase):
    def findings(self, source, name="View.qml"):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / name
            path.write_text(source)
            return check.findings(path)

    def test_rejects_a_plain_text_area_on_its_line(self):
        for name, source in REJECTED.items():
            with self.subTest(name):
                found = self.findings(source)
                self.assertEqual(len(found), 1, found)
                self.assertIn("TextArea", source.splitlines()[found[0][0] - 1])

    def test_accepts_the_apps_text_area_and_its_own_file(self):
        for name, source in ACCEPTED.items():
            with self.subTest(name):
                self.assertEqual(self.findings(source), [])
        self.assertEqual(self.findings(REJECTED["a text area"], "FocusTextArea.qml"), [])

    def test_fails_naming_the_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "Row.qml").write_text(REJECTED["a text area"])
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                self.assertEqual(check.main([folder]), 1)
            self.assertIn("Row.qml:2: a plain TextArea keeps Tab", report.getvalue())

    def test_the_app_views_pass(self):
        self.assertEqual(check.main([str(ROOT / "src")]), 0)


if __name__ == "__main__":
    unittest.main()
