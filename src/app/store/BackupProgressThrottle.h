// Lets progress reports of a backup or restore through at most every 0.1 s, except that the
// report finishing a phase (all files done) always passes, so the last state shown is never
// stale. The first report always passes.
//
// Threads: the one background thread that reports; no lock needed.
#pragma once

#include "core/retention/LibraryBackupProgress.h"

#include <optional>

namespace nolt {

class BackupProgressThrottle {
public:
    static constexpr double interval = 0.1;

    // Whether the report made at `now` (monotonic seconds) is to be forwarded.
    bool admit(const LibraryBackupProgress& progress, double now) {
        if (lastForwarded_ && now - *lastForwarded_ < interval && progress.completedFiles != progress.totalFiles) {
            return false;
        }
        lastForwarded_ = now;
        return true;
    }

private:
    std::optional<double> lastForwarded_;
};

}  // namespace nolt
