// The Recording tab's "Find speakers" section for each stored choice: only Nolt's own voice
// separation is on this computer, so only it is offered and listed, and no model is offered
// for download.
#include "app/speakers/SpeakerEngineSettings.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(SpeakerEngineSettings, OffersOnlyTheModelsThatRunHereAndKeepsAStoredOtherVisible) {
    const std::vector<std::string> runnable = {"Automatic (recommended)", "Standard (VBx)"};
    struct Case {
        SpeakerEnginePreference preference;
        std::vector<std::string> options;
        int index;
        std::string footnoteEnd;
    };
    for (const Case& row : std::vector<Case>{
             {SpeakerEnginePreference::automatic, runnable, 0, "it uses Standard (VBx)."},
             {SpeakerEnginePreference::offlineVBx, runnable, 1, "it uses Standard (VBx)."},
             // Find speakers tries the stored model, so the picker says so rather than hide it.
             {SpeakerEnginePreference::nemotron3,
              {"Automatic (recommended)", "NVIDIA Nemotron 3", "Standard (VBx)"},
              1,
              "it uses NVIDIA Nemotron 3, which is not available here."},
         }) {
        const SpeakerEngineSettings section = SpeakerEngineSettings::of(row.preference);
        EXPECT_EQ(section.options, row.options);
        EXPECT_EQ(section.index, row.index);
        EXPECT_EQ(SpeakerEngineSettings::preferenceAt(row.index, row.preference), row.preference);
        EXPECT_TRUE(section.footnote.ends_with(row.footnoteEnd)) << section.footnote;
        EXPECT_FALSE(section.explanation.empty());
        EXPECT_EQ(section.rows,
                  (std::vector<SpeakerEngineSettings::Row>{{"Standard (VBx)", "On this computer", true}}));
        EXPECT_EQ(section.explanation.find("Mac"), std::string::npos);
    }
    EXPECT_EQ(SpeakerEngineSettings::of(SpeakerEnginePreference::automatic).explanation,
              "Uses Nolt's own voice separation, which needs no download. It runs on this computer; your audio never "
              "leaves it.");
    EXPECT_EQ(SpeakerEngineSettings::preferenceAt(1, SpeakerEnginePreference::automatic),
              SpeakerEnginePreference::offlineVBx);
    EXPECT_EQ(SpeakerEngineSettings::preferenceAt(7, SpeakerEnginePreference::automatic),
              SpeakerEnginePreference::automatic);
}

}  // namespace
}  // namespace nolt
