/*
 * Cuts a stream of PCM buffers into numbered segment files. append() opens a file when none is
 * open, writes until the segment's time is used up and calls closeCurrent(), which ends the file,
 * advances segment_ and starts complete() on its own thread; the futures collect in pending_ until
 * finish() or discard() takes them. Two counts run side by side: inputFrames_, at the rate of the
 * incoming audio, decides when a segment is full, and outputFrames_ adds up what the file reports
 * as written. segmentStartedAt_ outlives a close and then holds the time at which the next segment
 * begins.
 */
#include "segments/ADTSSegmentWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nolt {

namespace {

// Files that abandonForCrashSimulation let go of, kept open and unfinished until the process
// ends, as a crash leaves them. Never freed: nothing may finish them.
std::vector<std::unique_ptr<AACAudioFile>>& abandonedFiles() {
    // The vector is reached through a pointer that is never deleted, because a plain static vector
    // would destroy its files at exit.
    static auto* files = new std::vector<std::unique_ptr<AACAudioFile>>();
    return *files;
}

}  // namespace

ADTSSegmentWriter::ADTSSegmentWriter(Options options, Environment environment)
    : options_(std::move(options)), environment_(environment),
      sessionStartedAt_(options_.sessionStartedAt.value_or(environment.clock.now())) {
    options_.segmentSeconds = std::max(options_.segmentSeconds, minimumSegmentSeconds);
}

// Waits for the background tasks but does not close an open segment: call finish() or
// closeOpenSegment() first to have it completed and journaled.
ADTSSegmentWriter::~ADTSSegmentWriter() { waitForClosedSegments(); }

// Number 7 becomes "007"; numbers from 1000 on simply grow longer.
std::string ADTSSegmentWriter::fileName(std::int64_t number, std::string_view extension) const {
    return fmt::format("{}-{}-{:03}.{}", options_.source.rawValue, options_.sessionID, number, extension);
}

std::optional<std::filesystem::path> ADTSSegmentWriter::currentURL() const {
    if (!file_) return std::nullopt;
    return options_.directory / fileName(segment_, "aac");
}

void ADTSSegmentWriter::fail(const std::string& detail) {
    failureMessage_ = "Could not save " + options_.source.rawValue + " audio: " + detail;
}

// Spreads one buffer over as many segments as it needs. At 48000 Hz with 60-second segments the
// budget is 2880000 frames; if 2879000 are used, a buffer of 4800 puts 1000 into the current file,
// closes it and puts 3800 into the next. False means that the rest of the buffer was not written.
bool ADTSSegmentWriter::append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) {
    if (discarded_) return false;
    const std::int64_t frames = buffer.frameCount();
    const double rate = buffer.sampleRate();
    // A buffer without frames, rate or channels counts as accepted and opens no file. The negated
    // comparison also catches a rate that is not a number.
    if (frames == 0 || !(rate > 0) || buffer.channelCount() == 0) return true;
    const int channels = std::min(buffer.channelCount(), 2);
    // The channel count of a file is fixed when it is created, so a change needs a new segment.
    if (startNewSegment || (file_ && file_->channelCount() != channels)) closeCurrent();
    std::int64_t consumed = 0;
    while (true) {
        // recordedAt belongs to the buffer's first frame. A segment opened further into the buffer
        // starts where the previous one ended.
        if (!file_ && !open(channels, consumed == 0 ? recordedAt : std::nullopt)) return false;
        // Frames of different rates cannot be added up, so the time received so far is folded into
        // seconds. After 441000 frames at 44100 Hz, foldedSeconds_ is 10 and a 60-second segment
        // has 2400000 frames left at 48000 Hz.
        if (inputRate_ != rate) {
            if (inputRate_ != 0) foldedSeconds_ += static_cast<double>(inputFrames_) / inputRate_;
            inputFrames_ = 0;
            inputRate_ = rate;
        }
        const auto budget = static_cast<std::int64_t>(std::llround(rate * (options_.segmentSeconds - foldedSeconds_)));
        const std::int64_t room = budget - inputFrames_;
        const std::int64_t count = std::min(frames - consumed, std::max<std::int64_t>(room, 0));
        if (count > 0) {
            if (!write(buffer, consumed, count)) return false;
            consumed += count;
            inputFrames_ += count;
        }
        // A segment is closed as soon as it is full, not at the next append(). When there was no
        // room at all, nothing was consumed and the loop goes on with a fresh file.
        if (room < 1 || room == count) closeCurrent();
        if (consumed == frames) return true;
    }
}

// Leaves segment_ alone, so after a failure the next append() tries the same number again.
bool ADTSSegmentWriter::open(int channels, std::optional<Timestamp> recordedAt) {
    const std::string name = fileName(segment_, "aac");
    if (std::expected<void, FileError> made = environment_.files.createFolderDurably(options_.directory); !made) {
        fail(made.error().message());
        return false;
    }
    std::expected<std::unique_ptr<AACAudioFile>, std::string> file = AACAudioFile::create(
        environment_.files, options_.directory / name, channels, channels == 1 ? monoBitRate : stereoBitRate);
    if (!file) {
        fail(file.error());
        return false;
    }
    file_ = std::move(*file);
    // The file is open and takes audio, but its name may not survive a power loss: say so.
    if (!file_->folderSyncFailure().empty()) fail(file_->folderSyncFailure());
    foldedSeconds_ = 0;
    inputFrames_ = 0;
    inputRate_ = 0;
    outputFrames_ = 0;
    const Timestamp now = environment_.clock.now();
    // The caller's time comes first, then the end of the previous segment, then the present.
    const Timestamp startedAt = recordedAt.value_or(segmentStartedAt_.value_or(now));
    segmentStartedAt_ = startedAt;
    // Moves the monotonic clock back to the segment's start: if that was 2 seconds ago and the
    // clock reads 500, the result is 498.
    segmentStartedUptime_ = environment_.clock.monotonicSeconds() - (now - startedAt);
    if (options_.journal) {
        const double start = startedAt - sessionStartedAt_;
        // Start and end are equal because nothing has been received yet; the segmentClose entry
        // brings the final times.
        options_.journal->append(CaptureJournalEntry{.kind = CaptureJournalEntry::Kind::segmentOpen,
                                                     .session = options_.sessionID,
                                                     .t = start,
                                                     .wallClock = now,
                                                     .segment = CaptureTimeline::Segment{.source = options_.source,
                                                                                         .index = segment_,
                                                                                         .relativePath = name,
                                                                                         .startSeconds = start,
                                                                                         .endSeconds = start,
                                                                                         .receivedSeconds = 0,
                                                                                         .sampleRate = sampleRate},
                                                     .path = name,
                                                     .recordedAt = startedAt,
                                                     .hostUptimeSeconds = segmentStartedUptime_},
                                 true, true);
    }
    return true;
}

std::optional<PCMBuffer> ADTSSegmentWriter::slice(const PCMBuffer& buffer, std::int64_t start, std::int64_t count) {
    if (start == 0 && count == buffer.frameCount()) return buffer;
    // A range outside the buffer gives nothing, which write() turns into a failure.
    if (start < 0 || count < 0 || start + count > buffer.frameCount()) return std::nullopt;
    PCMBuffer part(buffer.sampleRate(), buffer.channelCount(), count, buffer.layout());
    // Offsets count samples, not frames: with 2 samples per frame, start 100 begins at sample 200
    // of each buffer.
    const auto step = static_cast<std::size_t>(buffer.samplesPerFrame());
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        const std::span<const float> from = buffer.buffer(index);
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(start) * step),
                    static_cast<std::size_t>(count) * step, part.buffer(index).begin());
    }
    return part;
}

bool ADTSSegmentWriter::write(const PCMBuffer& buffer, std::int64_t from, std::int64_t count) {
    if (!file_) return false;
    const std::optional<PCMBuffer> part = slice(buffer, from, count);
    if (!part) {
        fail("The audio buffer could not be copied.");
        return false;
    }
    std::expected<std::int64_t, std::string> written = file_->write(*part);
    if (!written) {
        fail(written.error());
        return false;
    }
    // The file's own count is added, not `count`, because complete() divides the total by the
    // output rate.
    outputFrames_ += *written;
    return true;
}

// Ends the current file and hands its completion to the background; does nothing when no file is
// open. The name and start time are taken first, since segment_ and segmentStartedAt_ move on to
// the next segment below.
void ADTSSegmentWriter::closeCurrent() {
    if (!file_) return;
    const std::string name = fileName(segment_, "aac");
    const std::optional<Timestamp> startedAt = segmentStartedAt_;
    const double seconds = foldedSeconds_ + (inputRate_ != 0 ? static_cast<double>(inputFrames_) / inputRate_ : 0);
    AudioArtifact artifact;
    artifact.source = options_.source;
    artifact.relativePath = name;
    artifact.segment = segment_;
    artifact.recordedAt = startedAt;
    if (startedAt) {
        artifact.clockAnchor =
            AudioArtifact::ClockAnchor{.wallClock = *startedAt, .hostUptimeSeconds = segmentStartedUptime_};
    }
    // A failed close is noted but does not stop the handover: complete() measures the file and
    // decides whether it counts as saved.
    if (std::expected<void, std::string> closed = file_->close(); !closed) fail(closed.error());
    const std::int64_t priming = file_->primingFrames();
    file_.reset();
    ++segment_;
    // A segment begun at 160 with 30 seconds received makes the next one start at 190, unless the
    // caller gives a time.
    segmentStartedAt_ = startedAt ? std::optional(*startedAt + seconds) : std::nullopt;
    Closing closing{.artifact = std::move(artifact),
                    .aac = options_.directory / name,
                    .frames = outputFrames_,
                    .primingFrames = priming,
                    .converts = options_.convertsToM4A,
                    .journal = options_.journal,
                    .session = options_.sessionID,
                    .sessionStartedAt = sessionStartedAt_,
                    .startedAt = startedAt,
                    .seconds = seconds,
                    .notify = onClosed_,
                    .silenced = silenced_,
                    .environment = environment_};
    // The future has to be kept: destroying one made by std::async blocks until its task ends,
    // which would hold up append().
    pending_.push_back(std::async(std::launch::async, &ADTSSegmentWriter::complete, std::move(closing)));
}

void ADTSSegmentWriter::closeOpenSegment() { closeCurrent(); }

// Waits without taking the results, so finish() can still collect them.
void ADTSSegmentWriter::waitForClosedSegments() {
    for (std::future<ClosedSegment>& task : pending_) task.wait();
}

// Results come in segment order, whichever task ends first, because closeCurrent() appends the
// futures in that order.
std::vector<ClosedSegment> ADTSSegmentWriter::finish() {
    closeCurrent();
    std::vector<ClosedSegment> closed;
    closed.reserve(pending_.size());
    for (std::future<ClosedSegment>& task : pending_) closed.push_back(task.get());
    pending_.clear();
    return closed;
}

void ADTSSegmentWriter::discard() {
    // Clearing onClosed_ alone would not be enough: tasks already started hold their own copy of
    // it, and this shared flag silences them.
    silenced_->store(true);
    onClosed_ = nullptr;
    discarded_ = true;
    // Every number below the current one was a segment of this writer; the current one only
    // while it is open.
    const std::int64_t end = file_ ? segment_ + 1 : segment_;
    file_.reset();
    // Has to come before the removal, or a task still converting could leave an ".m4a" behind
    // after its name had been dealt with.
    waitForClosedSegments();
    pending_.clear();
    for (std::int64_t number = 0; number < end; ++number) {
        for (std::string_view extension : {"aac", "m4a"})
            (void)environment_.files.removeFile(options_.directory / fileName(number, extension));
    }
}

void ADTSSegmentWriter::abandonForCrashSimulation() {
    if (!file_) return;
    // Moving the file out keeps its destructor from running. No task is started and no
    // segmentClose entry is written, so the journal shows the segment as still open.
    abandonedFiles().push_back(std::move(file_));
    const double seconds = foldedSeconds_ + (inputRate_ != 0 ? static_cast<double>(inputFrames_) / inputRate_ : 0);
    if (segmentStartedAt_) segmentStartedAt_ = *segmentStartedAt_ + seconds;
    // The abandoned file keeps its name: the next segment takes the next one.
    ++segment_;
}

}  // namespace nolt
