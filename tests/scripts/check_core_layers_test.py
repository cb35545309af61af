"""The core's layer check over small source trees: what it lets through and what fails the build."""

import unittest
from pathlib import Path

from layer_check import check_cases, run_check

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
    def test_cases(self):
        check_cases(self, CASES, lambda files, upward: run_check(
            SCRIPT, "src/core", ("base", "json", "model", "ask"), files, LAYERS=LAYERS, UPWARD=upward))


if __name__ == "__main__":
    unittest.main()
