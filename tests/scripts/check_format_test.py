"""The format check over every C++ file, run in small git repositories with the project's style."""

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

FORMATTED = "int twice(int value) { return value * 2; }\n"
UNFORMATTED = "int  thrice( int value ){return value*3;}\n"


class CheckFormat(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        (self.folder / "scripts").mkdir()
        shutil.copy(ROOT / "scripts" / "check-format.sh", self.folder / "scripts")
        shutil.copy(ROOT / ".clang-format", self.folder)
        subprocess.run(["git", "init", "-q", "-b", "main"], cwd=self.folder, check=True)

    def write(self, files):
        for name, text in files.items():
            (self.folder / name).parent.mkdir(parents=True, exist_ok=True)
            (self.folder / name).write_text(text)

    def check(self, *arguments):
        return subprocess.run(["scripts/check-format.sh", *arguments], cwd=self.folder, capture_output=True,
                              text=True)

    def test_every_cpp_file_under_the_four_folders_is_checked_whether_tracked_or_not(self):
        cases = {
            "formatted": ({"src/a.cpp": FORMATTED, "tests/b.h": FORMATTED}, None),
            "unformatted source": ({"src/a.cpp": FORMATTED, "bench/c.cpp": UNFORMATTED}, "bench/c.cpp"),
            "unformatted header": ({"fuzz/d.h": UNFORMATTED}, "fuzz/d.h"),
            "other files are not C++": ({"src/notes.txt": UNFORMATTED, "src/a.cpp": FORMATTED}, None),
            "other folders are not checked": ({"third_party/e.cpp": UNFORMATTED}, None),
        }
        for name, (files, flagged) in cases.items():
            with self.subTest(name):
                for old in ("src", "tests", "bench", "fuzz", "third_party"):
                    shutil.rmtree(self.folder / old, ignore_errors=True)
                self.write(files)
                done = self.check()
                if flagged is None:
                    self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
                else:
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertIn(f"--- {flagged}\n", done.stdout)
                    self.assertIn(f"-{UNFORMATTED}", done.stdout)
                    self.assertIn("are not formatted", done.stderr)

    def test_fix_formats_the_files_in_place_and_then_the_check_passes(self):
        self.write({"src/a.cpp": UNFORMATTED})
        self.assertEqual(self.check("--fix").returncode, 0)
        self.assertEqual((self.folder / "src/a.cpp").read_text(), "int thrice(int value) { return value * 3; }\n")
        self.assertEqual(self.check().returncode, 0)

    def test_a_sentence_stays_on_one_line_however_long(self):
        sentence = "x" * 150
        self.write({"src/a.cpp": f'const char* text = "{sentence}";\n'})
        self.check("--fix")
        self.assertIn(f'"{sentence}"', (self.folder / "src/a.cpp").read_text())


if __name__ == "__main__":
    unittest.main()
