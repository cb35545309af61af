// This computer's settings as the engines' tests set them: the device preferences a test
// changes, and every speech model version whose arrival was told, in order. Main thread.
#pragma once

#include <string>
#include <vector>

#include "app/pipeline/EngineSettings.h"

namespace nolt::test {

class FakeEngineSettings final : public EngineSettings {
public:
    DevicePreferences devicePreferences() const override { return device; }
    void speechModelArrived(std::string version) override { arrived.push_back(std::move(version)); }

    DevicePreferences device;
    std::vector<std::string> arrived;
};

}  // namespace nolt::test
