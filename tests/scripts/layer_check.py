"""Runs a layer check (a cmake -P script) over a small source tree made for one case, and a table
of such cases, each of which passes or fails with the offence it names."""

import subprocess
import tempfile
from pathlib import Path


def run_check(script, base, folders, files, **defines):
    """`files` maps paths below `base` (e.g. "src/core") to their text; `folders` exist there empty."""
    with tempfile.TemporaryDirectory() as root:
        for folder in folders:
            (Path(root) / base / folder).mkdir(parents=True)
        for name, text in files.items():
            path = Path(root) / base / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text + "\n")
        arguments = [f"-D{name}={value}" for name, value in defines.items()]
        return subprocess.run(["cmake", f"-DSOURCE_DIR={root}", *arguments, "-P", str(script)],
                              capture_output=True, text=True)


def check_cases(test, cases, run):
    """Each case is (arguments of `run`..., the offence reported or None)."""
    for name, (*arguments, offence) in cases.items():
        with test.subTest(name):
            result = run(*arguments)
            if offence is None:
                test.assertEqual(result.returncode, 0, result.stderr)
            else:
                test.assertNotEqual(result.returncode, 0)
                test.assertIn(offence, result.stderr)
