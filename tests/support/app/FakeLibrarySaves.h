// The meeting store's saves as a backup or restore meets them, counted instead of done. Main
// thread, as the runner.
#pragma once

#include "app/store/LibrarySaves.h"

namespace nolt {

class FakeLibrarySaves final : public LibrarySaves {
public:
    void flushPendingSaves() override { ++flushes; }
    void reload() override { ++reloads; }

    int flushes = 0;
    int reloads = 0;
};

}  // namespace nolt
