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

std::vector<Absent> notShown(const Contents& contents) {
    std::vector<Absent> tabs{{"setup", "settings/ (45)"}, {"recording", "settings/ (45)"}, {"templates", "settings/ (45)"}};
    if (!contents.aiSetup) tabs.push_back({name(SettingsTab::aiCost), "aisetup/ (44)"});
    tabs.push_back({"calendar", "calendar/ (35)"});
    tabs.push_back({"devices", "recorder/ (33)"});
    if (!contents.usageCounts) tabs.push_back({name(SettingsTab::privacy), "shell/ (11)"});
    tabs.push_back({"storage", "cost/ (39)"});
    tabs.push_back({"assistant", "assistant/ (27)"});
    if (!contents.updater) tabs.push_back({name(SettingsTab::help), "shell/ (11)"});
    return tabs;
}

}  // namespace nolt::SettingsTabs
