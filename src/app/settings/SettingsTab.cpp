#include "app/settings/SettingsTab.h"

namespace nolt::SettingsTabs {

std::string_view name(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::aiCost: return "aiCost";
    case SettingsTab::privacy: return "privacy";
    case SettingsTab::help: return "help";
    }
    return {};
}

std::optional<SettingsTab> named(std::string_view text) {
    for (SettingsTab tab : {SettingsTab::aiCost, SettingsTab::privacy, SettingsTab::help}) {
        if (name(tab) == text) return tab;
    }
    return std::nullopt;
}

std::string_view title(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::aiCost: return "AI & cost";
    case SettingsTab::privacy: return "Privacy";
    case SettingsTab::help: return "Help";
    }
    return {};
}

std::vector<SettingsTab> shown(const Contents& contents) {
    std::vector<SettingsTab> tabs;
    if (contents.aiSetup) tabs.push_back(SettingsTab::aiCost);
    if (contents.usageCounts) tabs.push_back(SettingsTab::privacy);
    if (contents.updater) tabs.push_back(SettingsTab::help);
    return tabs;
}

}  // namespace nolt::SettingsTabs
