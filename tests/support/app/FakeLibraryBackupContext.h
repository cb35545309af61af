// What the backup commands read of an app, as a test sets it: what else the app does now and
// how many meetings its library holds. Main thread, as the commands.
#pragma once

#include <cstdint>

#include "app/store/LibraryBackupContext.h"

namespace nolt {

class FakeLibraryBackupContext final : public LibraryBackupContext {
public:
    LibraryActivity activity() const override { return busy; }
    std::int64_t meetingCount() const override { return meetings; }

    LibraryActivity busy;
    std::int64_t meetings = 0;
};

}  // namespace nolt
