// The Recording tab's "Find speakers" section for each stored choice: only Nolt's own voice
// separation is on this computer, and no model is offered for download.
#include "app/speakers/SpeakerEngineSettings.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(SpeakerEngineSettings, EachChoiceSaysWhichModelRunsAndTheNVIDIAOneIsUnavailable) {
    struct Case {
        SpeakerEnginePreference preference;
        int index;
        std::string footnoteEnd;
    };
    for (const Case& row : std::vector<Case>{
             {SpeakerEnginePreference::automatic, 0, "it uses Standard (VBx)."},
             {SpeakerEnginePreference::nemotron3, 1, "it uses NVIDIA Nemotron 3, which is not available here."},
             {SpeakerEnginePreference::offlineVBx, 2, "it uses Standard (VBx)."},
         }) {
        const SpeakerEngineSettings section = SpeakerEngineSettings::of(row.preference);
        EXPECT_EQ(section.options,
                  (std::vector<std::string>{"Automatic (recommended)", "NVIDIA Nemotron 3", "Standard (VBx)"}));
        EXPECT_EQ(section.index, row.index);
        EXPECT_EQ(SpeakerEngineSettings::preferenceAt(row.index), row.preference);
        EXPECT_TRUE(section.footnote.ends_with(row.footnoteEnd)) << section.footnote;
        EXPECT_FALSE(section.explanation.empty());
        EXPECT_EQ(section.rows, (std::vector<SpeakerEngineSettings::Row>{
                                    {"NVIDIA Nemotron 3", "Not available on this computer", false},
                                    {"Standard (VBx)", "On this computer", true}}));
        EXPECT_EQ(section.explanation.find("Mac"), std::string::npos);
    }
    EXPECT_EQ(SpeakerEngineSettings::preferenceAt(7), SpeakerEnginePreference::automatic);
}

}  // namespace
}  // namespace nolt
