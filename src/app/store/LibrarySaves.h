// The meeting store as a backup or restore meets it: the edits that wait are written before the
// copying reads the folder, and the library is read again once a restore changed it. The running
// app's backup parts answer it over the store (LibraryBackupParts).
//
// Threads: main thread.
#pragma once

namespace nolt {

class LibrarySaves {
public:
    virtual ~LibrarySaves() = default;

    virtual void flushPendingSaves() = 0;
    // Starts reading the library from disk; the store's own saves wait for it.
    virtual void reload() = 0;
};

}  // namespace nolt
