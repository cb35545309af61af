#include "app/settings/SettingsTab.h"

namespace nolt::SettingsTabs {

std::string_view name(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::privacy: return "privacy";
    case SettingsTab::help: return "help";
    }
    return {};
}

std::optional<SettingsTab> named(std::string_view text) {
    for (SettingsTab tab : {SettingsTab::privacy, SettingsTab::help}) {
        if (name(tab) == text) return tab;
    }
    return std::nullopt;
}

std::string_view title(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::privacy: return "Privacy";
    case SettingsTab::help: return "Help";
    }
    return {};
}

std::vector<SettingsTab> shown(const Contents& contents) {
    std::vector<SettingsTab> tabs;
    if (contents.usageCounts) tabs.push_back(SettingsTab::privacy);
    if (contents.updater) tabs.push_back(SettingsTab::help);
    return tabs;
}

std::vector<Absent> notShown(const Contents& contents) {
    std::vector<Absent> tabs{{"setup", "settings/ (45)"},     {"recording", "settings/ (45)"},
                             {"templates", "settings/ (45)"}, {"ai", "aisetup/ (44)"},
                             {"calendar", "calendar/ (35)"},  {"devices", "recorder/ (33)"}};
    if (!contents.usageCounts) tabs.push_back({name(SettingsTab::privacy), "shell/ (11)"});
    tabs.push_back({"storage", "cost/ (39)"});
    tabs.push_back({"assistant", "assistant/ (27)"});
    if (!contents.updater) tabs.push_back({name(SettingsTab::help), "shell/ (11)"});
    return tabs;
}

}  // namespace nolt::SettingsTabs
