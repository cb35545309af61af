// What the backup and restore commands read of the app as they go: what else it does with the
// library now (a recording, processing, an import), and how many meetings the library holds (a
// restore's confirmation names it). The running app answers it over the model, the import
// center and the store (LibraryBackupParts).
//
// Threads: main thread.
#pragma once

#include <cstdint>

#include "app/store/LibraryActivity.h"

namespace nolt {

class LibraryBackupContext {
public:
    virtual ~LibraryBackupContext() = default;

    virtual LibraryActivity activity() const = 0;
    virtual std::int64_t meetingCount() const = 0;
};

}  // namespace nolt
