"""The core's layer check over small source trees: what it lets through and what fails the build."""

import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "cmake" / "CheckCoreLayers.cmake"
LAYERS = "base:|json:base|model:json|ask:model"

# name: (files below src/core, allowed upward includes, the offence reported or None)
CASES = {
    "one folder down": ({"model/A.h": '#include "core/json/J.h"'}, "", None),
    "through the folders below": ({"ask/A.cpp": '#include "core/base/B.h"'}, "", None),
    "its own folder": ({"model/A.cpp": '#include "core/model/A.h"'}, "", None),
    "system headers": ({"model/A.h": "#include <string>\n#include <simdjson.h>"}, "", None),
    "one folder up": ({"model/A.h": '#include "core/ask/Q.h"'}, "", "ask/ is not below model/"),
    "a sibling's folder": ({"json/J.h": '#include "core/base/B.h"\n  #  include "core/model/M.h"'}, "",
                           "model/ is not below json/"),
    "outside the core": ({"model/A.h": '#include "platform/http/HTTP.h"'}, "", "the core includes only the core"),
    "a folder with no place": ({"extra/E.h": ""}, "", "src/core/extra/ has no place"),
    "an allowed upward include": ({"model/A.h": '#include "core/ask/Q.h"'}, "model>ask", None),
    "an allowance nothing needs": ({"model/A.h": '#include "core/json/J.h"'}, "model>ask",
                                   "model>ask is allowed but no longer included"),
}


class CheckCoreLayers(unittest.TestCase):
    def run_check(self, files, upward):
        with tempfile.TemporaryDirectory() as root:
            for folder in ("base", "json", "model", "ask"):
                (Path(root) / "src/core" / folder).mkdir(parents=True)
            for name, text in files.items():
                path = Path(root) / "src/core" / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text + "\n")
            return subprocess.run(["cmake", f"-DSOURCE_DIR={root}", f"-DLAYERS={LAYERS}", f"-DUPWARD={upward}",
                                   "-P", str(SCRIPT)], capture_output=True, text=True)

    def test_cases(self):
        for name, (files, upward, offence) in CASES.items():
            with self.subTest(name):
                result = self.run_check(files, upward)
                if offence is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(offence, result.stderr)


if __name__ == "__main__":
    unittest.main()
