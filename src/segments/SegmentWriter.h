// What a capture drives a per-source segment writer through: buffers in, numbered segment
// files out, and a ClosedSegment for every file finished. Implementations say which thread
// may call them; ADTSSegmentWriter is the one in this library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/model/AudioArtifact.h"
#include "segments/ClosedSegment.h"
#include "segments/PCMBuffer.h"

namespace nolt {

class SegmentWriter {
public:
    // Told of each finished segment; may be called from any thread.
    using ClosedCallback = std::function<void(const ClosedSegment&)>;

    virtual ~SegmentWriter() = default;

    virtual const AudioArtifact::Source& source() const = 0;
    // The number of the open segment, or of the one that opens next.
    virtual std::int64_t segmentIndex() const = 0;
    // The open segment's file, when one is open.
    virtual std::optional<std::filesystem::path> currentURL() const = 0;
    // The most recent failure message.
    virtual std::optional<std::string> failureReason() const = 0;
    virtual const ClosedCallback& onClosed() const = 0;
    virtual void setOnClosed(ClosedCallback callback) = 0;

    // Writes `buffer`; `recordedAt` is the wall-clock time of its first frame when known, and
    // `startNewSegment` asks for it to begin a new file. False when it could not be written.
    virtual bool append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) = 0;
    bool append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt) {
        return append(buffer, recordedAt, false);
    }
    // Closes the open segment, if any.
    virtual void closeOpenSegment() = 0;
    // Closes the open segment, waits until every closed segment is finished and returns them.
    virtual std::vector<ClosedSegment> finish() = 0;
    // Gives up the run (a start that failed): the open segment is dropped unfinished, no closed
    // segment is reported any more, and once its finishing has ended every file the writer
    // created is removed. The writer takes nothing afterwards.
    virtual void discard() = 0;
};

}  // namespace nolt
