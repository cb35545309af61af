"""The app's layer check over small source trees: what it lets through and what fails the build."""

import unittest
from pathlib import Path

from layer_check import check_cases, run_check

SCRIPT = Path(__file__).resolve().parents[2] / "cmake" / "CheckAppLayers.cmake"
# people and store stand side by side on base: neither is below the other.
LAYERS = "base:|store:base|people:base|detail:store,people|shell:detail"
AREAS = ("base", "store", "people", "detail", "shell")

# name: (files below src/app, layer order, allowed upward includes, the offence reported or None)
CASES = {
    "one area down": ({"store/S.h": '#include "app/base/B.h"'}, LAYERS, "", None),
    "several areas down": ({"shell/A.cpp": '#include "app/base/B.h"'}, LAYERS, "", None),
    "its own area": ({"store/S.cpp": '#include "app/store/S.h"'}, LAYERS, "", None),
    "the core, the platform and system headers": (
        {"store/S.h": '#include <string>\n#include "core/model/Meeting.h"\n#include "platform/http/HTTP.h"'},
        LAYERS, "", None),
    "a face on its own plain code and a lower face": (
        {"detail/qt/F.cpp": '#include "app/detail/D.h"\n#include "app/store/qt/StoreFacade.h"'}, LAYERS, "", None),
    "a face's own header by its bare name": (
        {"detail/qt/F.h": "", "detail/qt/F.cpp": '#include "F.h"\n#include "F.moc"'}, LAYERS, "", None),
    "one area up": ({"store/S.h": '#include "app/detail/D.h"'}, LAYERS, "", "detail/ is not below store/"),
    "an indented include up": ({"base/B.h": '#include "app/base/A.h"\n  #  include "app/shell/S.h"'}, LAYERS, "",
                               "shell/ is not below base/"),
    "a face up": ({"detail/qt/F.cpp": '#include "app/shell/qt/ShellFacade.h"'}, LAYERS, "",
                  "shell/ is not below detail/"),
    "a face up by its bare name": (
        {"shell/qt/ShellFacade.h": "", "detail/qt/F.cpp": '#include "ShellFacade.h"'}, LAYERS, "",
        "shell/ is not below detail/"),
    "plain code on a lower face": ({"detail/D.h": '#include "app/store/qt/StoreFacade.h"'}, LAYERS, "",
                                   "plain code includes no qt/ face"),
    "plain code on its own face": ({"detail/D.h": '#include "app/detail/qt/F.h"'}, LAYERS, "",
                                   "plain code includes no qt/ face"),
    "a data tool is plain code": ({"store/data/Tool.cpp": '#include "app/shell/S.h"'}, LAYERS, "",
                                  "shell/ is not below store/"),
    "an area with no place": ({"extra/E.h": ""}, LAYERS, "", "src/app/extra/ has no place"),
    "an area beside it, earlier in the table": ({"people/P.h": '#include "app/store/S.h"'}, LAYERS, "",
                                                "store/ is not below people/"),
    "a face beside it": ({"store/qt/F.cpp": '#include "app/people/qt/PeopleFacade.h"'}, LAYERS, "",
                         "people/ is not below store/"),
    "an area listed twice": ({}, LAYERS + "|store:base", "", "store/ is listed twice"),
    "an area on one listed after it": ({}, "base:store|store:|people:base|detail:store,people|shell:detail", "",
                                       "base/ stands on store/, which is not listed before it"),
    "an allowed upward include": ({"store/S.h": '#include "app/detail/D.h"'}, LAYERS, "store>detail", None),
    "an allowance nothing needs": ({"store/S.h": '#include "app/base/B.h"'}, LAYERS, "store>detail",
                                   "store>detail is allowed but no longer included"),
}


class CheckAppLayers(unittest.TestCase):
    def test_cases(self):
        main = {"main.cpp": '#include "app/shell/qt/AppComposition.h"'}
        check_cases(self, CASES, lambda files, layers, upward: run_check(
            SCRIPT, "src/app", AREAS, main | files, LAYERS=layers, UPWARD=upward))


if __name__ == "__main__":
    unittest.main()
