"""The end-to-end roads run under `set -o pipefail`, so a pipeline whose last command stops
reading early (`grep -q`, `grep -m`, `head`) fails now and then: the command before it is killed
by SIGPIPE while it still writes, and the pipeline reports that, not the match. Each road's
pipelines end in a command that reads all of its input."""

import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EARLY_READER = re.compile(r"\|\s*(grep\s+(-\w*[qm]|--quiet|--max-count)|head\b)")


def early_readers(text):
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.lstrip().startswith("#") and EARLY_READER.search(line):
            found.append(f"{number}: {line.strip()}")
    return found


class E2EPipes(unittest.TestCase):
    def test_pattern(self):
        cases = [
            ('echo "$x" | grep -q "^- Maya$"', True),
            ('a11y names | grep -qxF "Done"', True),
            ('a11y names | grep -m1 "^Row, "', True),
            ('ls "$dir" | head -1', True),
            ('echo "$x" | grep "^- Maya$" >/dev/null', False),
            ('a11y names | grep "^Row, " | sed -n 1p', False),
            ('grep -q "ready" "$log"', False),
            ('head -1 "$file" | grep -xF "# settings" >/dev/null', False),
        ]
        for line, early in cases:
            with self.subTest(line=line):
                self.assertEqual(bool(early_readers(line)), early)

    def test_roads(self):
        scripts = sorted((ROOT / "tests" / "e2e").glob("*.sh"))
        self.assertTrue(scripts)
        for script in scripts:
            with self.subTest(script=script.name):
                self.assertEqual(early_readers(script.read_text()), [])


if __name__ == "__main__":
    unittest.main()
