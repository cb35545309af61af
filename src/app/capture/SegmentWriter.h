// The writer of one source's segment files during one recording run, as the capture session
// sees it: FragmentedM4AWriter in production, a recording fake in the session's tests.
// Thread contract: append, closeCurrent, finish and discard are called on the session's capture
// queue, one at a time; failureMessage and the closed-segment handler may run on any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/model/AudioArtifact.h"
#include "platform/audio/AudioBlock.h"

namespace nolt {

class SegmentWriter {
public:
    // A segment file the writer closed: saved whole, or salvaged from a file that did not finish.
    struct ClosedSegment {
        AudioArtifact artifact;
        bool saved = false;
        std::optional<double> salvagedSeconds;
    };
    using ClosedHandler = std::function<void(const ClosedSegment&)>;

    virtual ~SegmentWriter() = default;

    // Writes `block` at `presentationTime` (seconds on the run's timeline); `startNewSegment`
    // closes the open file first; `recordedAt` is the wall-clock time of the block's start.
    // Returns false when nothing was written (see failureMessage).
    virtual bool append(const AudioBlock& block, double presentationTime, bool startNewSegment,
                        std::optional<Timestamp> recordedAt) = 0;
    virtual void closeCurrent() = 0;
    // Closes the open file and hands every saved or salvaged segment, in closing order.
    virtual void finish(std::function<void(std::vector<AudioArtifact>)> completion) = 0;
    // Removes every file this writer made (after a failed start).
    virtual void discard() = 0;
    virtual std::optional<std::string> failureMessage() const = 0;
    // Set before the first append.
    virtual void setClosedHandler(ClosedHandler handler) = 0;
};

// Makes the writer of `source` for run `sessionID`, writing into the meeting folder `directory`.
using SegmentWriterFactory = std::function<std::unique_ptr<SegmentWriter>(
    const AudioArtifact::Source& source, const std::filesystem::path& directory, const std::string& sessionID)>;

}  // namespace nolt
