// The tabs of the Settings window, in their order, with their titles, and which of them this
// copy shows: only a tab that has something in it. The AI & cost tab holds the AI chooser
// while an AI setup exists; the privacy tab holds the usage-count choice; the help tab holds
// the update section while an update wrapper exists. The window
// opens on the first tab shown. Pure functions.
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

}  // namespace SettingsTabs

}  // namespace nolt
