// The main window's raise, counted instead of made. Main thread, as the composition it stands for.
#pragma once

#include "app/base/WindowRaiser.h"

namespace nolt {

class FakeWindowRaiser final : public WindowRaiser {
public:
    int activations = 0;

    void activate() override { ++activations; }
};

}  // namespace nolt
