"""What `make run` and `make test` build, and with how many jobs, read from make's dry run."""

import os
import shlex
import subprocess
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def dry_run(*arguments):
    environment = {key: value for key, value in os.environ.items() if key not in ("JOBS", "MAKEFLAGS", "MFLAGS")}
    done = subprocess.run(["make", "--no-print-directory", "-n", "-C", str(ROOT), *arguments],
                          capture_output=True, text=True, env=environment, check=True)
    return done.stdout.splitlines()


def builds(lines, preset):
    return [line for line in lines if line.startswith(f"cmake --build --preset {preset} ")]


def beside(lines):
    """The clang part and the suite's command of make test's last stage (scripts/test-beside.sh)."""
    [line] = [line for line in lines if line.startswith("scripts/test-beside.sh ")]
    _, clang_part, *suite = shlex.split(line)
    return clang_part, suite


class MakefileJobs(unittest.TestCase):
    def test_run_builds_only_the_programs_with_the_jobs_it_was_given(self):
        cases = {
            "make's jobs": (["-j2"], "2"),
            "JOBS over make's jobs": (["-j3", "JOBS=1"], "1"),
            "every core": ([], str(len(os.sched_getaffinity(0)))),
        }
        for name, (arguments, jobs) in cases.items():
            with self.subTest(name):
                self.assertEqual(builds(dry_run(*arguments, "run"), "release"),
                                 [f"cmake --build --preset release -j {jobs} --target nolt nolt-llm nolt-mcp"])

    def test_test_builds_with_the_jobs_it_was_given(self):
        lines = dry_run("-j2", "test")
        self.assertEqual(builds(lines, "debug"), ["cmake --build --preset debug -j 2",
                                                  "cmake --build --preset debug -j 2 --target all_qmllint"])
        # CTest runs four tests above the build's jobs, since the end-to-end roads mostly wait;
        # CTEST_JOBS sets the level itself.
        self.assertEqual(beside(lines)[1], ["ctest", "--preset", "debug", "-j", "6"])
        self.assertEqual(beside(dry_run("-j2", "CTEST_JOBS=3", "test"))[1], ["ctest", "--preset", "debug", "-j", "3"])

    def test_test_runs_beside_the_suite_what_test_clang_runs(self):
        clang_part, _ = beside(dry_run("-j2", "CTEST_ARGS=-L core", "test"))
        self.assertIn("cmake --build --preset clang -j 2 ", clang_part)
        self.assertIn("ctest --preset clang -j 2 -L core", clang_part)
        self.assertIn(clang_part, dry_run("-j2", "CTEST_ARGS=-L core", "test-clang"))

    def test_test_checks_the_format_before_it_builds(self):
        lines = dry_run("test")
        self.assertLess(lines.index("scripts/check-format.sh"), lines.index("cmake --preset debug >/dev/null"))


if __name__ == "__main__":
    unittest.main()
