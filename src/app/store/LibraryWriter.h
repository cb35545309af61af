// A writer of the library besides the store's saves (pending coalesced saves, retention, consent
// preferences, calendar settings, ledgers, the request applier) as a restore meets it: stop()
// ends when it writes no more, resume() lets it go on once the restore has ended, whatever the
// outcome.
//
// Threads: main thread.
#pragma once

#include "core/async/Task.h"

namespace nolt {

class LibraryWriter {
public:
    virtual ~LibraryWriter() = default;

    virtual Task<void> stop() = 0;
    virtual void resume() = 0;
};

}  // namespace nolt
