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
         {SettingsTab::ai, SettingsTab::privacy, SettingsTab::help}},
        {{.aiSetup = true}, {SettingsTab::ai}},
        {{.aiSetup = true, .recordingSetup = true}, {SettingsTab::setup, SettingsTab::ai}},
        {{.usageCounts = true, .updater = true}, {SettingsTab::privacy, SettingsTab::help}},
        {{.usageCounts = true, .updater = false}, {SettingsTab::privacy}},
        {{.usageCounts = false, .updater = true}, {SettingsTab::help}},
        {{.help = true}, {SettingsTab::help}},
        {{.recording = true, .templates = true, .usageCounts = true, .storage = true, .assistant = true},
         {SettingsTab::recording, SettingsTab::templates, SettingsTab::privacy, SettingsTab::storage,
          SettingsTab::assistant}},
        {{.assistantRequests = true}, {SettingsTab::assistant}},
        {{.callDetection = true}, {SettingsTab::calendar}},
        {{}, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(SettingsTabs::shown(row.contents), row.shown);
    // The changes by assistants and the live speaker guesses are sections of their own, named while
    // their tab lacks them.
    auto names = [](const SettingsTabs::Contents& contents) {
        std::vector<std::string_view> found;
        for (const SettingsTabs::Absent& section : SettingsTabs::sectionsNotShown(contents))
            found.push_back(section.name);
        return found;
    };
    EXPECT_EQ(names({.assistant = true}), std::vector<std::string_view>{"assistant.requests"});
    EXPECT_TRUE(names({.assistant = true, .assistantRequests = true}).empty());
    EXPECT_EQ(names({.recording = true}), std::vector<std::string_view>{"recording.liveSpeakers"});
    EXPECT_TRUE(names({.recording = true, .liveSpeakers = true}).empty());
    EXPECT_EQ(names({.callDetection = true}), std::vector<std::string_view>{"calendar.calendars"});
    EXPECT_TRUE(names({.callDetection = true, .calendars = true}).empty());
    // The tabs shown and those left out make up the whole window, each once.
    const SettingsTabs::Contents some{.templates = true, .updater = true};
    EXPECT_EQ(SettingsTabs::shown(some).size() + SettingsTabs::notShown(some).size(), SettingsTabs::all.size());
}

TEST(SettingsTabs, theTenTabsInTheirOrderWithTitlesAndThemeIcons) {
    struct Row {
        std::string_view name;
        std::string_view title;
        std::string_view icon;
    };
    const std::vector<Row> rows{
        {"setup", "Setup", "emblem-default"},
        {"recording", "Recording", "audio-input-microphone"},
        {"templates", "Templates", "accessories-text-editor"},
        {"ai", "AI & cost", "emblem-favorite"},
        {"calendar", "Calendar", "x-office-calendar"},
        {"devices", "Devices", "phone"},
        {"privacy", "Privacy", "security-high"},
        {"storage", "Storage", "drive-harddisk"},
        {"assistant", "Assistant", "application-x-addon"},
        {"help", "Help", "help-browser"},
    };
    ASSERT_EQ(SettingsTabs::all.size(), rows.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const SettingsTab tab = SettingsTabs::all[at];
        EXPECT_EQ(SettingsTabs::name(tab), rows[at].name);
        EXPECT_EQ(SettingsTabs::title(tab), rows[at].title);
        EXPECT_EQ(SettingsTabs::icon(tab), rows[at].icon);
    }
}

TEST(PrivacySettingsText, theLastSentLineAndTheExampleLine) {
    EXPECT_EQ(PrivacySettingsText::lastSentLine(std::nullopt), "");
    EXPECT_EQ(PrivacySettingsText::lastSentLine("notes_finished · 17 Dec 2026, 20:15"),
              "Last sent: notes_finished · 17 Dec 2026, 20:15");
    // Compact, keys sorted, the system version left out of this event.
    EXPECT_EQ(
        PrivacySettingsText::exampleLine({.version = "1.4", .build = "212", .osMajor = 12}),
        R"(Example: {"build":"212","event":"notes_finished","outcome":"success","version":"1.4","writer":"local"})");
    // A build without its numbers shows the fallbacks it would send.
    const std::string bare = PrivacySettingsText::exampleLine({});
    EXPECT_NE(bare.find(R"("build":"0")"), std::string::npos) << bare;
    EXPECT_NE(bare.find(R"("version":"0.0.0")"), std::string::npos) << bare;
}

}  // namespace
}  // namespace nolt
