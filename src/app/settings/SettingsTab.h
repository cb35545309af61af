// The tabs of the Settings window, in their order, with their titles, and which of them this
// copy shows: only a tab that has something in it. The AI & cost tab holds the AI chooser
// while an AI setup exists; the privacy tab holds the usage-count choice; the help tab holds the
// update section while an update wrapper exists. The window opens on the first tab shown;
// notShown() names the window's other tabs, which are not built yet. Pure functions.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace nolt {

enum class SettingsTab { aiCost, privacy, help };

namespace SettingsTabs {

struct Contents {
    // The AI setup exists (AISetupModel).
    bool aiSetup = false;
    // The usage counts exist (UsageMetrics).
    bool usageCounts = false;
    // An update wrapper exists (AppUpdater::current()).
    bool updater = false;
};

// The stable name views and tests use: "aiCost", "privacy", "help".
std::string_view name(SettingsTab tab);
std::optional<SettingsTab> named(std::string_view name);
// "AI & cost", "Privacy", "Help".
std::string_view title(SettingsTab tab);
std::vector<SettingsTab> shown(const Contents& contents);

// A tab of the whole window that this copy leaves out, by its stable name, with the subsystem
// its content waits for ("calendar/ (35)").
struct Absent {
    std::string_view name;
    std::string_view subsystem;
};
// The tabs not built yet, in window order, and those built whose content is missing.
std::vector<Absent> notShown(const Contents& contents);

}  // namespace SettingsTabs

}  // namespace nolt
