// The recorder's timeline of one running capture: when it started, the latest time it was
// brought forward to (never backwards), the pauses that are over and the one going on with its
// reason. It derives wall, recorded and marker seconds, and is kept as "<captureID>.json"
// (compact, sorted keys, times as seconds since 2001-01-01 UTC) in a folder the recorder
// chooses, written durably and read bounded.
//
// A plain value; callers serialise the changes and writes of one capture's checkpoint.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/HandoffError.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <vector>

namespace nolt {

struct RecorderCheckpoint {
    enum class PauseReason { user, interruption, routeChange, audioFailure };

    // Checkpoint files are a few hundred bytes; a larger one is refused before it is read.
    static constexpr std::uint64_t maximumFileBytes = 1'048'576;

    std::int64_t schemaVersion = 1;
    UUID captureID;
    Timestamp startedAt;
    Timestamp lastCheckpointAt;
    std::vector<CaptureSidecar::Pause> pauses;
    std::optional<Timestamp> pausedAt;
    std::optional<PauseReason> pauseReason;

    static RecorderCheckpoint make(UUID captureID, Timestamp startedAt);

    // Each change first takes the later of `time` and lastCheckpointAt.
    void checkpoint(Timestamp time);
    // False (and nothing changes) while already paused.
    bool pause(Timestamp time, PauseReason reason);
    // False (and nothing changes) while not paused.
    bool resume(Timestamp time);
    // Advances, then closes a pause going on.
    void finish(Timestamp time);

    double wallSeconds(Timestamp time) const;
    double markerSeconds(Timestamp time) const;
    // Wall time less every pause, the open one up to `time`; never negative.
    double recordedSeconds(Timestamp time) const;

    [[nodiscard]] std::expected<void, RecorderCheckpointError> validate() const;
    [[nodiscard]] std::expected<void, HandoffError> write(FileSystem& files, const std::filesystem::path& folder) const;

    static std::filesystem::path url(const UUID& captureID, const std::filesystem::path& folder);
    [[nodiscard]] static std::expected<RecorderCheckpoint, HandoffError> read(FileSystem& files, const UUID& captureID,
                                                                              const std::filesystem::path& folder);

    bool operator==(const RecorderCheckpoint&) const = default;

private:
    Timestamp effective(Timestamp time) const { return std::max(time, lastCheckpointAt); }
};

}  // namespace nolt
