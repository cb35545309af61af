"""The format check of changed C++ lines, run in small git repositories with the project's style."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

FORMATTED = "int twice(int value) { return value * 2; }\n"
UNFORMATTED = "int  thrice( int value ){return value*3;}\n"
ALSO_UNFORMATTED = "int  half( int value ){return value/2;}\n"


class Repository:
    def __init__(self, folder):
        self.folder = Path(folder)
        (self.folder / "scripts").mkdir()
        shutil.copy(ROOT / "scripts" / "check-format.sh", self.folder / "scripts")
        shutil.copy(ROOT / ".clang-format", self.folder)
        self.git("init", "-q", "-b", "main")
        self.commit("style", {})

    def git(self, *arguments):
        environment = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.org",
                           GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.org")
        return subprocess.run(["git", *arguments], cwd=self.folder, env=environment, check=True,
                              capture_output=True, text=True).stdout.strip()

    def write(self, files):
        for name, text in files.items():
            (self.folder / name).parent.mkdir(parents=True, exist_ok=True)
            (self.folder / name).write_text(text)

    def commit(self, message, files):
        self.write(files)
        self.git("add", "-A")
        self.git("commit", "-q", "--allow-empty", "-m", message)
        return self.git("rev-parse", "HEAD")

    def check(self, base=None):
        environment = {key: value for key, value in os.environ.items() if key != "NOLT_FORMAT_BASE"}
        if base is not None:
            environment["NOLT_FORMAT_BASE"] = base
        return subprocess.run(["scripts/check-format.sh"], cwd=self.folder, env=environment,
                              capture_output=True, text=True)


class CheckFormat(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.repository = Repository(folder.name)

    def assertFails(self, done, line):
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(f"-{line}", done.stdout)
        self.assertIn("are not formatted", done.stderr)

    def test_lines_the_last_commit_touched_are_checked_and_older_ones_left(self):
        quad = UNFORMATTED.replace("thrice", "quad")
        cases = {
            "formatted": ({"a.cpp": UNFORMATTED + FORMATTED}, None),
            "unformatted source": ({"a.cpp": UNFORMATTED + quad}, quad),
            "unformatted header": ({"a.h": ALSO_UNFORMATTED}, ALSO_UNFORMATTED),
            "other files are not C++": ({"notes.txt": UNFORMATTED, "a.cpp": UNFORMATTED}, None),
        }
        for name, (files, flagged) in cases.items():
            with self.subTest(name):
                self.repository.commit("old lines", {"a.cpp": UNFORMATTED, "a.h": "", "notes.txt": ""})
                self.repository.commit(name, files)
                done = self.repository.check()
                if flagged is None:
                    self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
                else:
                    self.assertFails(done, flagged)
                self.assertNotIn(f"-{UNFORMATTED}", done.stdout)

    def test_uncommitted_lines_are_part_of_the_change(self):
        self.repository.commit("formatted", {"a.cpp": FORMATTED})
        self.repository.write({"a.cpp": FORMATTED + UNFORMATTED})
        self.assertFails(self.repository.check(), UNFORMATTED)

    def test_a_merge_is_checked_against_its_first_parent(self):
        self.repository.git("checkout", "-q", "-b", "work")
        self.repository.commit("unformatted work", {"b.cpp": UNFORMATTED})
        self.repository.commit("formatted work", {"c.cpp": FORMATTED})
        self.repository.git("checkout", "-q", "main")
        self.repository.git("merge", "-q", "--no-ff", "-m", "merge", "work")
        self.assertFails(self.repository.check(), UNFORMATTED)

    def test_the_base_can_be_named(self):
        start = self.repository.commit("start", {})
        self.repository.commit("unformatted", {"a.cpp": UNFORMATTED})
        self.repository.commit("formatted", {"b.cpp": FORMATTED})
        self.assertEqual(self.repository.check().returncode, 0)
        self.assertFails(self.repository.check(start), UNFORMATTED)

    def test_a_named_base_that_cannot_be_found_is_an_error_not_a_pass(self):
        done = self.repository.check("no-such-commit")
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn("names no commit", done.stderr)

    def test_a_commit_without_parent_is_told_and_not_failed(self):
        done = self.repository.check()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("has no parent", done.stderr)


if __name__ == "__main__":
    unittest.main()
