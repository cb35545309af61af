// The Settings window's rules: which tabs it shows, in which order and with which titles, and
// the privacy tab's texts: the last-sent line and the example body, which is the body that
// would be sent for a finished local note writing, with sorted keys.
#include <gtest/gtest.h>

#include "app/settings/PrivacySettingsText.h"
#include "app/settings/SettingsTab.h"

namespace nolt {
namespace {

TEST(SettingsTabs, onlyTabsWithContentAreShownInOrder) {
    struct Row {
        SettingsTabs::Contents contents;
        std::vector<SettingsTab> shown;
    };
    const std::vector<Row> rows{
        {{.aiSetup = true, .usageCounts = true, .updater = true},
         {SettingsTab::aiCost, SettingsTab::privacy, SettingsTab::help}},
        {{.aiSetup = true}, {SettingsTab::aiCost}},
        {{.usageCounts = true, .updater = true}, {SettingsTab::privacy, SettingsTab::help}},
        {{.usageCounts = true, .updater = false}, {SettingsTab::privacy}},
        {{.usageCounts = false, .updater = true}, {SettingsTab::help}},
        {{}, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(SettingsTabs::shown(row.contents), row.shown);
    for (SettingsTab tab : {SettingsTab::aiCost, SettingsTab::privacy, SettingsTab::help}) {
        EXPECT_EQ(SettingsTabs::named(SettingsTabs::name(tab)), tab);
    }
    EXPECT_EQ(SettingsTabs::title(SettingsTab::aiCost), "AI & cost");
    EXPECT_EQ(SettingsTabs::title(SettingsTab::privacy), "Privacy");
    EXPECT_EQ(SettingsTabs::title(SettingsTab::help), "Help");
    EXPECT_EQ(SettingsTabs::named("setup"), std::nullopt);
}

TEST(PrivacySettingsText, theLastSentLineAndTheExampleBody) {
    EXPECT_EQ(PrivacySettingsText::lastSentLine(std::nullopt), "Nothing sent yet");
    EXPECT_EQ(PrivacySettingsText::lastSentLine("notes_finished · 17 Dec 2026, 20:15"),
              "Last sent: notes_finished · 17 Dec 2026, 20:15");
    EXPECT_EQ(PrivacySettingsText::exampleBody({.version = "1.4", .build = "52", .osMajor = 12}),
              "{\n"
              "  \"build\" : \"52\",\n"
              "  \"event\" : \"notes_finished\",\n"
              "  \"outcome\" : \"success\",\n"
              "  \"version\" : \"1.4\",\n"
              "  \"writer\" : \"local\"\n"
              "}");
    // A build without its numbers shows the fallbacks it would send.
    const std::string bare = PrivacySettingsText::exampleBody({});
    EXPECT_NE(bare.find("\"build\" : \"0\""), std::string::npos) << bare;
    EXPECT_NE(bare.find("\"version\" : \"0.0.0\""), std::string::npos) << bare;
}

}  // namespace
}  // namespace nolt
