// The running app as the quit path sees it, counting the times it was told to end; it leaves
// the window alone and knows no session limit. Main thread, as the app it stands for.
#pragma once

#include "app/guards/QuitCoordinator.h"

namespace nolt {

class FakeQuitHost final : public QuitCoordinator::Host {
public:
    int terminated = 0;

    void raise() override {}
    void terminate() override { ++terminated; }
};

}  // namespace nolt
