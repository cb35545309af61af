// One library index for a background reader (the assistant tools, the intents, the ask
// engine): opened on first use and brought in step with the meeting files at most once per
// chosen interval. When the library's own index file cannot be opened, or the folder holds no
// library yet, it works from a private index in the system's temporary folder
// ("nolt-index-<pid>-<UUID>.sqlite"), filled by its first synchronisation and removed, with
// its companion files, when the handle goes away.
//
// fresh() and invalidate() may be called from any thread; the handle's lock is held through
// opening and synchronisation, so concurrent requests wait and only one synchronises. The
// returned index serialises its own work. Not copyable or movable.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/Timestamp.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/LibraryIndex.h"
#include "core/storage/LibraryReader.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace nolt {

class LibraryIndexHandle {
public:
    // `clock` gives "now" (by default the system's); nothing is opened or read yet. Without
    // `repairShared` the library's own index file is opened without repair: a reader that must
    // never empty the app's index (nolt-mcp) falls back to its private index instead.
    LibraryIndexHandle(LibraryReader reader, double syncInterval, std::shared_ptr<const Clock> clock = nullptr,
                       std::shared_ptr<const ClaimVerifier> verifier = nullptr, bool repairShared = true);
    LibraryIndexHandle(const LibraryIndexHandle&) = delete;
    LibraryIndexHandle& operator=(const LibraryIndexHandle&) = delete;
    ~LibraryIndexHandle();

    // The opened index, synchronised first when at least `syncInterval` seconds have passed
    // since the last successful synchronisation. A failed opening leaves the handle unopened
    // (the next call tries again); a failed synchronisation is returned and retried next time.
    LibraryIndex::Result<std::shared_ptr<LibraryIndex>> fresh();

    // The next fresh() synchronises whatever the interval.
    void invalidate();

    double syncInterval() const;
    void setSyncInterval(double seconds);

    // The private index file in use, if the handle fell back to one.
    std::optional<std::filesystem::path> fallbackFile() const;

private:
    LibraryIndex::Result<std::shared_ptr<LibraryIndex>> openLocked() REQUIRES(mutex_);
    void removeFallback() REQUIRES(mutex_);

    const LibraryReader reader_;
    const std::shared_ptr<const Clock> clock_;
    const std::shared_ptr<const ClaimVerifier> verifier_;
    const bool repairShared_;
    mutable Mutex mutex_;
    double syncInterval_ GUARDED_BY(mutex_);
    std::shared_ptr<LibraryIndex> index_ GUARDED_BY(mutex_);
    Timestamp lastSync_ GUARDED_BY(mutex_);
    std::optional<std::filesystem::path> fallback_ GUARDED_BY(mutex_);
};

}  // namespace nolt
