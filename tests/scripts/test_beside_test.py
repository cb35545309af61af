"""make test's last stage (scripts/test-beside.sh): the clang part beside the suite, at the lowest
priority, its output after the suite's, and a failure of either failing the run by name."""

import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "test-beside.sh"


def run_beside(clang_part, *suite):
    """The run, and the texts of the files left in build/ (the clang part's log among them)."""
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run(["bash", str(SCRIPT), clang_part, *suite], cwd=folder, capture_output=True,
                              text=True, timeout=60)
        return done, {file.name: file.read_text() for file in (Path(folder) / "build").iterdir()}


class TestBeside(unittest.TestCase):
    def test_a_failure_of_either_part_fails_the_run_and_names_it(self):
        cases = {
            "both pass": ("true", "true", 0, []),
            "the suite fails": ("true", "false", 1, ["the debug suite failed"]),
            "the clang part fails": ("exit 3", "true", 1, ["the clang part failed"]),
            "both fail": ("exit 3", "false", 1, ["the debug suite failed", "the clang part failed"]),
        }
        for name, (clang_part, suite, status, named) in cases.items():
            with self.subTest(name):
                done, _ = run_beside(clang_part, suite)
                self.assertEqual(done.returncode, status)
                for failure in ["the debug suite failed", "the clang part failed"]:
                    (self.assertIn if failure in named else self.assertNotIn)(failure, done.stderr)

    def test_the_clang_part_runs_during_the_suite_at_the_lowest_priority(self):
        # The suite waits for the clang part's mark, which only a part running beside it leaves.
        # Both say their session: the kernel shares the CPU between sessions before priorities.
        session = "cut -d' ' -f6 /proc/$$/stat"
        done, left = run_beside(f"nice; {session}; echo clang said this; : > build/mark",
                               "sh", "-c", "for i in $(seq 100); do [ -e build/mark ] && echo suite saw it &&"
                               f" {session} > build/suite-session && exit 0; sleep 0.1; done; exit 1")
        self.assertEqual(done.returncode, 0, done.stderr)
        niceness, clang_session, said = left["test-clang.log"].splitlines()
        self.assertEqual((niceness, said), ("19", "clang said this"))
        self.assertEqual(clang_session, left["suite-session"].strip())
        # Printed whole after the suite's own output.
        out = done.stdout
        self.assertLess(out.index("suite saw it"), out.index("---- the clang part"))
        self.assertLess(out.index("---- the clang part"), out.index("clang said this"))


if __name__ == "__main__":
    unittest.main()
