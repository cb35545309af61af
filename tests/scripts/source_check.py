"""What the tests of the source checks under scripts/ share: the check loaded as a module, its
findings on one sample file, its tables of refused and let-through samples, and its run over a
folder of files with what it reports."""

import contextlib
import importlib.util
import io
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def load(script):
    """scripts/<script> as a module, named after its file."""
    path = ROOT / "scripts" / script
    spec = importlib.util.spec_from_file_location(path.stem.replace("-", "_"), path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class SourceCheckTest(unittest.TestCase):
    """A check's test: `check` is its module, `sample` the name its samples are written under."""

    check = None
    sample = "Sample.qml"

    def findings(self, source, name=None):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / (name or self.sample)
            path.write_text(source)
            return self.check.findings(path)

    def assert_each_found_once(self, cases, on_its_line):
        """Each sample of `cases` has one finding; `on_its_line(finding, line)` checks the line it names."""
        for name, source in cases.items():
            with self.subTest(name):
                found = self.findings(source)
                self.assertEqual(len(found), 1, found)
                on_its_line(found[0], source.splitlines()[found[0][0] - 1])

    def assert_none_found(self, cases):
        for name, source in cases.items():
            with self.subTest(name):
                self.assertEqual(self.findings(source), [])

    def run_over(self, files):
        """The check's run over a folder holding `files` (name to text): its exit code and report."""
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                (Path(folder) / name).write_text(text)
            report = io.StringIO()
            with contextlib.redirect_stderr(report):
                code = self.check.main([folder])
            return code, report.getvalue()
