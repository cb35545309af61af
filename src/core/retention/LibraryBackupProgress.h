// How far a backup, verification or restore has come, reported on the caller's thread.
// A plain value.
#pragma once

#include <algorithm>
#include <cstdint>

namespace nolt {

struct LibraryBackupProgress {
    enum class Phase { copying, verifying };

    Phase phase = Phase::copying;
    std::int64_t completedBytes = 0;
    std::int64_t totalBytes = 0;
    std::int64_t completedFiles = 0;
    std::int64_t totalFiles = 0;

    // completedBytes / totalBytes capped at 1; without bytes, 1 when there are files, else 0.
    double fraction() const {
        if (totalBytes > 0) {
            return std::min(1.0, static_cast<double>(completedBytes) / static_cast<double>(totalBytes));
        }
        return totalFiles > 0 ? 1.0 : 0.0;
    }

    bool operator==(const LibraryBackupProgress&) const = default;
};

}  // namespace nolt
