// The app's own moves, counted instead of made: how often each was asked, and the program the
// last quitAndStart named. Main thread, as the composition it stands for.
#pragma once

#include <filesystem>
#include <optional>

#include "app/base/AppLifecycle.h"

namespace nolt {

class FakeAppLifecycle final : public AppLifecycle {
public:
    int activations = 0;
    int quits = 0;
    int relaunches = 0;
    std::optional<std::filesystem::path> started;

    void activate() override { ++activations; }
    void quit() override { ++quits; }
    void relaunch() override { ++relaunches; }
    void quitAndStart(std::filesystem::path program) override { started = std::move(program); }
};

}  // namespace nolt
