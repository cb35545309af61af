/*
 * Answers what each settings tab is called and which tabs and sections appear for a given set of
 * contents. One table of fixed texts serves the name, title, icon and area, and one predicate
 * decides whether a tab holds anything, so the shown and left-out lists cannot disagree. A second,
 * smaller table covers sections that can be absent inside a tab that is itself shown.
 */
#include "app/settings/SettingsTab.h"

#include <algorithm>

namespace nolt::SettingsTabs {

namespace {

struct Row {
    std::string_view name;
    std::string_view title;
    std::string_view icon;
    // Who builds the tab's content while it is left out.
    std::string_view area;
};

// The texts are string literals, so the views passed on by name(), title(), icon() and notShown()
// stay valid for the whole run.
Row row(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::setup: return {"setup", "Setup", "emblem-default", "settings/"};
        case SettingsTab::recording: return {"recording", "Recording", "audio-input-microphone", "settings/"};
        case SettingsTab::templates: return {"templates", "Templates", "accessories-text-editor", "settings/"};
        case SettingsTab::ai: return {"ai", "AI & cost", "emblem-favorite", "aisetup/"};
        case SettingsTab::calendar: return {"calendar", "Calendar", "x-office-calendar", "calendar/"};
        case SettingsTab::devices: return {"devices", "Devices", "phone", "recorder/"};
        case SettingsTab::privacy: return {"privacy", "Privacy", "security-high", "shell/"};
        case SettingsTab::storage: return {"storage", "Storage", "drive-harddisk", "cost/"};
        case SettingsTab::assistant: return {"assistant", "Assistant", "application-x-addon", "assistant/"};
        case SettingsTab::help: return {"help", "Help", "help-browser", "shell/"};
    }
    // Reached by a value that is none of the enumerators; the views in it are empty.
    return {};
}

// The rule that shown(), notShown() and sectionsNotShown() share. Either of two flags is enough
// for the assistant, help and calendar tabs. The liveSpeakers flag is not consulted, so it does
// not bring up the recording tab by itself.
bool holdsSection(SettingsTab tab, const Contents& contents) {
    switch (tab) {
        case SettingsTab::recording: return contents.recording;
        case SettingsTab::templates: return contents.templates;
        case SettingsTab::privacy: return contents.usageCounts;
        case SettingsTab::storage: return contents.storage;
        case SettingsTab::assistant: return contents.assistant || contents.assistantRequests;
        case SettingsTab::help: return contents.updater || contents.help;
        case SettingsTab::ai: return contents.aiSetup;
        case SettingsTab::setup: return contents.recordingSetup;
        case SettingsTab::calendar: return contents.callDetection || contents.calendars;
        case SettingsTab::devices: return contents.recorderDevices;
    }
    return false;
}

// A section that can be missing from its tab. The test is a plain function pointer, which lambdas
// without captures convert to, so the table can be built at compile time.
struct Section {
    SettingsTab tab;
    std::string_view name;
    std::string_view area;
    // Whether this copy has the section after all.
    bool (*present)(const Contents&) = nullptr;
};

// What other areas put into the tabs this one builds.
constexpr auto otherSections = std::to_array<Section>({
    {SettingsTab::recording, "recording.liveSpeakers", "live/",
     [](const Contents& contents) { return contents.liveSpeakers; }},
    {SettingsTab::assistant, "assistant.requests", "assistant/",
     [](const Contents& contents) { return contents.assistantRequests; }},
    {SettingsTab::calendar, "calendar.calendars", "calendar/",
     [](const Contents& contents) { return contents.calendars; }},
});

}  // namespace

std::string_view name(SettingsTab tab) { return row(tab).name; }

std::string_view title(SettingsTab tab) { return row(tab).title; }
std::string_view icon(SettingsTab tab) { return row(tab).icon; }

std::vector<SettingsTab> shown(const Contents& contents) {
    std::vector<SettingsTab> tabs;
    for (SettingsTab tab : all) {
        if (holdsSection(tab, contents)) tabs.push_back(tab);
    }
    return tabs;
}

// The exact complement of shown(): each tab lands in one of the two lists, and both keep the order
// of `all`.
std::vector<Absent> notShown(const Contents& contents) {
    std::vector<Absent> tabs;
    for (SettingsTab tab : all) {
        if (!holdsSection(tab, contents)) tabs.push_back({row(tab).name, row(tab).area});
    }
    return tabs;
}

std::vector<Absent> sectionsNotShown(const Contents& contents) {
    std::vector<Absent> sections;
    for (const Section& section : otherSections) {
        // The pointer is tested before the call, so a row without a test counts as absent.
        const bool present = section.present && section.present(contents);
        // A section is reported when its tab is shown without it. With callDetection set and
        // calendars not, the result holds "calendar.calendars"; with both unset the whole calendar
        // tab is hidden, and notShown() names it instead.
        if (holdsSection(section.tab, contents) && !present) sections.push_back({section.name, section.area});
    }
    return sections;
}

}  // namespace nolt::SettingsTabs
