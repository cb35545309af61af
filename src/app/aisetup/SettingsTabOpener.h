// The way from a tab's link to another tab of the Settings window ("ai", "storage"): the AI &
// cost tab's rows ask it; the Settings window answers it once it is made.
//
// Threads: main thread.
#pragma once

#include <string_view>

namespace nolt {

class SettingsTabOpener {
public:
    virtual ~SettingsTabOpener() = default;

    virtual void openSettingsTab(std::string_view tab) = 0;
};

}  // namespace nolt
