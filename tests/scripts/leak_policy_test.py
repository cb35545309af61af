"""Where the sanitized build looks for leaks, read from CTest's own list of the build's tests:
every test program and Quick test, and the whole-app roads the README names; every other road
with leak checking off and the fast unwinder. Run as: leak_policy_test.py <build folder>."""

import json
import re
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else ROOT / "build" / "debug"
NO_LEAKS = "ASAN_OPTIONS=detect_leaks=0:fast_unwind_on_malloc=1"
SLOW_UNWINDER = "ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=8"


def environments():
    listed = subprocess.run(["ctest", "--show-only=json-v1", "--test-dir", str(BUILD)],
                            capture_output=True, text=True, check=True)
    found = {}
    for test in json.loads(listed.stdout)["tests"]:
        variables = []
        for item in test.get("properties", []):
            if item["name"] == "ENVIRONMENT":
                variables = item["value"]
        found[test["name"]] = variables
    return found


def readme_leak_roads():
    readme = (ROOT / "README.md").read_text()
    paragraph = next(part for part in readme.split("\n\n") if "check leaks" in part)
    return set(re.findall(r"`(e2e\.app\.[A-Za-z]+)`", paragraph))


class LeakPolicy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.environments = environments()

    def test_test_programs_check_leaks(self):
        for name, variables in self.environments.items():
            if not name.startswith("e2e."):
                with self.subTest(name):
                    self.assertFalse([v for v in variables if "detect_leaks=0" in v])

    def test_qt_frame_suppressions_come_with_the_slow_unwinder(self):
        # The Qt frames these suppressions name are found by the slow unwinder only.
        for name, variables in self.environments.items():
            if [v for v in variables if v.startswith("LSAN_OPTIONS=") and "quick-image-leaks" in v]:
                with self.subTest(name):
                    self.assertIn(SLOW_UNWINDER, variables)

    def test_the_roads_the_readme_names_check_leaks_and_the_others_run_without(self):
        named = readme_leak_roads()
        self.assertTrue(named)
        roads = {name: v for name, v in self.environments.items() if name.startswith("e2e.app.")}
        self.assertLessEqual(named, set(roads))
        for name, variables in roads.items():
            with self.subTest(name):
                if name in named:
                    self.assertIn(SLOW_UNWINDER, variables)
                    self.assertTrue([v for v in variables if v.startswith("LSAN_OPTIONS=suppressions=")])
                else:
                    self.assertIn(NO_LEAKS, variables)
                    self.assertFalse([v for v in variables if v.startswith("LSAN_OPTIONS=")])


if __name__ == "__main__":
    unittest.main()
