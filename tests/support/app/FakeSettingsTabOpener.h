// A way to the Settings window's tabs that keeps the tabs it was asked to open, in order. Main
// thread, as the opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/aisetup/SettingsTabOpener.h"

namespace nolt {

class FakeSettingsTabOpener final : public SettingsTabOpener {
public:
    std::vector<std::string> opened;

    void openSettingsTab(std::string_view tab) override { opened.emplace_back(tab); }
};

}  // namespace nolt
