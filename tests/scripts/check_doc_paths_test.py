"""The documents' path check: which words of a document it reads as repository paths, that a
missing one fails with its document and line, and that the repository's own documents pass."""

import contextlib
import io
import tempfile
import unittest
from pathlib import Path

from source_check import ROOT, load

check = load("check-doc-paths.py")

# Document text: the paths it names.
NAMED = {
    "a file": ("See `src/app/main.cpp`.", ["src/app/main.cpp"]),
    "a root document": ("Read `README.md` first.", ["README.md"]),
    "a folder": ("In `src/core/`.", ["src/core/"]),
    "a command's script": ("Run `scripts/fuzz.sh <target> [seconds]`.", ["scripts/fuzz.sh"]),
    "placeholders and globs": ("`src/app/<area>/qt/` and `tests/app/*/qml/tst_*.qml`",
                               ["src/app/<area>/qt/", "tests/app/*/qml/tst_*.qml"]),
    "a span over two lines": ("`scripts/check-coawait.py src\ntests`", ["scripts/check-coawait.py"]),
    "a table cell": ("| `KeyStore` | `src/platform/keychain/KeyStore.h` |", ["src/platform/keychain/KeyStore.h"]),
    "a home folder": ("`~/.config/Nolt/hooks`", []),
    "a system folder": ("`/var/cache/nolt`", []),
    "an environment folder": ("`$XDG_DATA_HOME/Nolt`", []),
    "a build output": ("`build/release/bin/nolt` and `ninja -C build/debug`", []),
    "a link": ("`nolt://meeting/<id>` or `qrc:/qt/qml/Nolt/Main.qml`", []),
    "code with quotes": ('`#include "core/storage/MeetingRepository.h"`', []),
    "a setting": ("`LSAN_OPTIONS=suppressions=tests/x.supp`", []),
    "a kind of folder": ("folders named `qt/` and `qml/`", []),
    "a folder given at run time": ("`<library>/meeting.json`", []),
    "names that are no paths": ("`e2e.app.aiKey`, `make test`, `Qt.callLater`, `std::expected`", []),
    "a fenced block": ("```sh\nscripts/gone.sh `src/gone.h`\n```\n", []),
    "plain text": ("src/gone.h outside backticks", []),
}


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class CheckDocPaths(unittest.TestCase):
    def test_reads_the_words_that_name_repository_paths_and_no_others(self):
        for name, (text, paths) in NAMED.items():
            with self.subTest(name):
                self.assertEqual([path for _, path in check.named_paths(text)], paths)

    def test_a_missing_path_fails_with_its_document_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_tree(root, {
                "src/app/shell/Kept.h": "", "src/app/base/qt/Face.h": "",
                "ARCHITECTURE.md": "`src/app/shell/Kept.h` and `src/app/<area>/qt/Face.h`\n",
                "CONTRIBUTING.md": "`src/app/shell/`\n",
                "README.md": "# Nolt\n\n```\n`src/fenced.h`\n```\n`src/app/shell/Gone.h`, `src/app/*/qml/`\n"
                             "`src/app/shell/Kept.h/`\n",
            })
            self.assertEqual(check.findings(root), [("README.md", 6, "src/app/shell/Gone.h"),
                                                    ("README.md", 6, "src/app/*/qml/"),
                                                    ("README.md", 7, "src/app/shell/Kept.h/")])
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                self.assertEqual(check.main([folder]), 1)
            self.assertIn("README.md:6: `src/app/shell/Gone.h` is no file or folder of the repository",
                          report.getvalue())
            (root / "README.md").write_text("`src/app/shell/Kept.h`\n")
            self.assertEqual(check.main([folder]), 0)

    def test_a_missing_document_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(Path(folder), {"README.md": "", "ARCHITECTURE.md": ""})
            self.assertEqual(check.findings(Path(folder)), [("CONTRIBUTING.md", 0, "CONTRIBUTING.md")])

    def test_the_repositorys_documents_name_only_paths_that_exist(self):
        for name in check.DOCUMENTS:
            with self.subTest(name):
                self.assertTrue(check.named_paths((ROOT / name).read_text()))
        self.assertEqual(check.findings(ROOT), [])


if __name__ == "__main__":
    unittest.main()
