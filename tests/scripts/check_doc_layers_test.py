"""The documents' layer check: ARCHITECTURE.md's tables of the core and the app against the tables
the build's layer checks read, on small trees that keep and break them, and on the repository."""

import contextlib
import io
import tempfile
import unittest
from pathlib import Path

from source_check import ROOT, load

check = load("check-doc-layers.py")

CORE_CMAKE = '# The order.\nset(nolt_core_layers\n  "base:"\n  "text:base"\n  "model:text,base" # why\n)\n'
APP_CMAKE = 'set(nolt_app_layers\n  "base:"\n  "store:base"\n  "shell:store"\n)\nset(nolt_app_upward_includes\n)\n'
CORE_TABLE = "| folder | stands on |\n|---|---|\n| base | (nothing) |\n| text | base |\n| model | base, text |\n"
APP_TABLE = "| area | stands on |\n|---|---|\n| base | (nothing) |\n| store | base |\n| shell | store |\n"

# A change of the document: whether the check then passes.
DOCUMENTS = {
    "the tables as built": (CORE_TABLE + "\nText.\n\n" + APP_TABLE, True),
    "an area left out": (CORE_TABLE + "\n" + APP_TABLE.replace("| store | base |\n", ""), False),
    "areas swapped": (CORE_TABLE + "\n" + APP_TABLE.replace("| store | base |\n| shell | store |",
                                                            "| shell | base |\n| store | shell |"), False),
    "an area on the wrong one": (CORE_TABLE + "\n" + APP_TABLE.replace("| shell | store |", "| shell | base |"), False),
    "a folder standing on too little": (CORE_TABLE.replace("| model | base, text |", "| model | text |") + "\n"
                                        + APP_TABLE, False),
    "a folder more than built": (CORE_TABLE + "| index | model |\n\n" + APP_TABLE, False),
    "no table of the app": (CORE_TABLE, False),
}


class CheckDocLayers(unittest.TestCase):
    def tree(self, folder, document):
        root = Path(folder)
        for name, text in (("src/core/CMakeLists.txt", CORE_CMAKE), ("src/app/CMakeLists.txt", APP_CMAKE),
                           ("ARCHITECTURE.md", document)):
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return root

    def test_passes_only_on_the_tables_the_build_reads(self):
        for name, (document, passes) in DOCUMENTS.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                self.assertEqual(check.findings(self.tree(folder, document)) == [], passes)

    def test_fails_naming_what_differs(self):
        with tempfile.TemporaryDirectory() as folder:
            self.tree(folder, DOCUMENTS["an area left out"][0])
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                self.assertEqual(check.main([folder]), 1)
            self.assertIn("table of the app differs", report.getvalue())
            self.assertIn("build:   base: - | store: base | shell: store", report.getvalue())

    def test_the_repositorys_architecture_has_the_builds_tables(self):
        self.assertGreater(len(check.app_layers(ROOT)), 2)
        self.assertGreater(len(check.core_layers(ROOT)), 2)
        self.assertEqual(check.findings(ROOT), [])


if __name__ == "__main__":
    unittest.main()
