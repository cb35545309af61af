// The ten tabs of the Settings window, in their order from left to right, with their titles and
// the desktop icon theme's icon of each, and which of them this copy shows: only a tab that holds
// a section. The window opens on the setup tab, or on the first tab shown when that one is left
// out; notShown() names the tabs left out with the area each waits for, sectionsNotShown()
// the other areas' sections a shown tab still lacks. Pure functions.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace nolt {

enum class SettingsTab { setup, recording, templates, ai, calendar, devices, privacy, storage, assistant, help };

namespace SettingsTabs {

inline constexpr std::array<SettingsTab, 10> all{
    SettingsTab::setup,   SettingsTab::recording, SettingsTab::templates, SettingsTab::ai,        SettingsTab::calendar,
    SettingsTab::devices, SettingsTab::privacy,   SettingsTab::storage,   SettingsTab::assistant, SettingsTab::help};

// The sections that exist in this copy, each of which puts its tab on the bar.
struct Contents {
    // The AI setup exists (AISetupModel): the AI & cost tab's chooser.
    bool aiSetup = false;
    // The recording setup page exists: the setup tab, with the AI setup's card and health check
    // when that exists too.
    bool recordingSetup = false;
    // The recording tab's own sections (engine, system audio, vocabulary).
    bool recording = false;
    // The note templates editor.
    bool templates = false;
    // The usage counts exist (UsageMetrics).
    bool usageCounts = false;
    // An update wrapper exists (AppUpdater::current()).
    bool updater = false;
    // The help tab's own sections (help links, diagnostic logs, welcome and demo, engine comparison).
    bool help = false;
    // The library backup row or the disk use section.
    bool storage = false;
    // The desktop search switch.
    bool assistant = false;
    // The changes by assistants, their recent changes and the setup sheet.
    bool assistantRequests = false;
    // The live speaker guesses' switch.
    bool liveSpeakers = false;
    // The calendar tab's call detection switches.
    bool callDetection = false;
    // The calendar center's "Calendars" section.
    bool calendars = false;
    // The recorder devices center's sections.
    bool recorderDevices = false;
};

// The stable name views and tests use, equal to the case name: "setup", "recording", …
std::string_view name(SettingsTab tab);
// "Setup", "Recording", "Templates", "AI & cost", …
std::string_view title(SettingsTab tab);
// The icon's name in the freedesktop icon naming scheme ("audio-input-microphone", …).
std::string_view icon(SettingsTab tab);
std::vector<SettingsTab> shown(const Contents& contents);

// A tab of the whole window that this copy leaves out, by its stable name, with the area
// its content waits for ("calendar/").
struct Absent {
    std::string_view name;
    std::string_view area;
};
// The tabs left out, in window order.
std::vector<Absent> notShown(const Contents& contents);
// The sections of other areas that a shown tab leaves out until those land, by the tab's
// name and the section's ("recording.indicator").
std::vector<Absent> sectionsNotShown(const Contents& contents);

}  // namespace SettingsTabs

}  // namespace nolt
