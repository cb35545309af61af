// What an update asks of the app before it installs or restarts: the work it must not cut off,
// and the saves to write before this copy may be replaced. The updater asks it; the app model
// answers it.
//
// Threads: main thread.
#pragma once

#include "app/pipeline/UpdateActivity.h"

namespace nolt {

class UpdateWork {
public:
    virtual ~UpdateWork() = default;

    virtual UpdateActivity updateActivity() const = 0;
    virtual void flushPendingSaves() = 0;
};

}  // namespace nolt
