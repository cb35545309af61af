// Records one source of a recording run into numbered ADTS AAC files in one folder, one file
// per segment ("<source>-<session>-%03d.aac"): takes PCM buffers as they arrive, resamples
// them to 48 kHz when needed, cuts the stream into segments of a fixed length of input
// audio, journals a "segmentOpen" line for each segment, and has every closed segment
// finished in the background: measured, converted to M4A with the encoder's priming left
// out (when asked), journaled as closed and reported as a ClosedSegment. A segment a crash
// left open stays readable up to its last whole frame and is repaired by recover().
//
// Files are created exclusively, so no name is ever written twice; abandoning a segment
// advances the number. The priming removed on conversion is the one the encoder of each
// segment reports, kept with the segment until it is finished. A converted segment's ".aac"
// is removed only once its "segmentClose" line naming the ".m4a" has been synced, so a crash
// in between leaves a file the journal names.
//
// Threads: append, closeOpenSegment, finish, discard, waitForClosedSegments,
// abandonForCrashSimulation and the property reads come from one serial context at a time. Finishing runs in one
// background task per segment on copied values; onClosed is called from the journal's queue
// or from that task. The environment (file system, audio opener, clock) must outlive the
// writer; destroying the writer waits for its finishing tasks.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Clock.h"
#include "core/capture/AudioFileOpener.h"
#include "core/capture/CaptureJournal.h"
#include "core/files/FileSystem.h"
#include "segments/AACAudioFile.h"
#include "segments/SampleRateConverter.h"
#include "segments/SegmentFiles.h"
#include "segments/SegmentWriter.h"
#include "segments/SegmentWriterEnvironment.h"

namespace nolt {

class ADTSSegmentWriter final : public SegmentWriter {
public:
    using Recovered = SegmentFiles::Recovered;

    // The rate of every segment file.
    static constexpr double sampleRate = 48000;
    static constexpr bool canConvertToM4A = true;
    // Encoder bit rates for one and for two channels.
    static constexpr int monoBitRate = 64000;
    static constexpr int stereoBitRate = 96000;
    // Segments hold at least this many seconds of input.
    static constexpr double minimumSegmentSeconds = 0.1;

    // What the writer reaches the system through.
    using Environment = SegmentWriterEnvironment;

    struct Options {
        AudioArtifact::Source source;
        // The folder that receives the segment files (created on the first open).
        std::filesystem::path directory;
        // The run's identifier: part of every file name and the session of every journal line.
        std::string sessionID;
        // Seconds of input audio per segment; stored as at least minimumSegmentSeconds.
        double segmentSeconds = 600;
        // The run's journal; none: nothing is journaled.
        std::shared_ptr<CaptureJournal> journal;
        // The run's start (journal times are seconds since it); the current time when absent.
        std::optional<Timestamp> sessionStartedAt;
        bool convertsToM4A = true;
    };

    ADTSSegmentWriter(Options options, Environment environment);
    ~ADTSSegmentWriter() override;
    ADTSSegmentWriter(const ADTSSegmentWriter&) = delete;
    ADTSSegmentWriter& operator=(const ADTSSegmentWriter&) = delete;

    const AudioArtifact::Source& source() const override { return options_.source; }
    const std::filesystem::path& directory() const { return options_.directory; }
    const std::string& sessionID() const { return options_.sessionID; }
    double segmentSeconds() const { return options_.segmentSeconds; }
    std::int64_t segmentIndex() const override { return segment_; }
    std::optional<std::filesystem::path> currentURL() const override;
    std::optional<std::string> failureReason() const override { return failureMessage_; }
    const ClosedCallback& onClosed() const override { return onClosed_; }
    void setOnClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }

    using SegmentWriter::append;
    bool append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) override;
    void closeOpenSegment() override;
    std::vector<ClosedSegment> finish() override;
    // As SegmentWriter says, for the ".aac" and ".m4a" of every segment; a file that cannot be
    // removed is left.
    void discard() override;
    // Waits for the finishing of every segment closed so far; changes nothing.
    void waitForClosedSegments();
    // Forgets the open segment as a crash would leave it: not finished, closed or journaled,
    // kept open to the end of the process. Its number is not used again.
    void abandonForCrashSimulation();

    // The name of segment `number`: "<source>-<session>-000.<extension>" (four digits from 1000).
    std::string fileName(std::int64_t number, std::string_view extension) const;

    // --- Type-level operations on segment files ----------------------------------------

    // Frames of encoder delay at the start of every file this build's encoder writes.
    static std::int64_t encoderPrimingFrames();
    // The playable length of a segment file, read through the environment's opener.
    static std::optional<double> duration(const Environment& environment, const std::filesystem::path& path);
    // Frames [start, start + count) of `buffer` as a buffer of its own; the buffer itself
    // (sharing its samples) when that is all of it. Nothing when the range is not inside it.
    static std::optional<PCMBuffer> slice(const PCMBuffer& buffer, std::int64_t start, std::int64_t count);

private:
    // What finishing one closed segment needs, copied at the moment it closes.
    struct Closing {
        AudioArtifact artifact;
        std::filesystem::path aac;
        // 48 kHz frames handed to the encoder.
        std::int64_t frames = 0;
        std::int64_t primingFrames = 0;
        bool converts = false;
        std::shared_ptr<CaptureJournal> journal;
        std::string session;
        Timestamp sessionStartedAt;
        std::optional<Timestamp> startedAt;
        double seconds = 0;
        ClosedCallback notify;
        // Set once the writer is discarded: the segment is then reported to no one.
        std::shared_ptr<std::atomic<bool>> silenced;
        Environment environment;
    };

    bool open(int channels, std::optional<Timestamp> recordedAt);
    bool write(const PCMBuffer& buffer, std::int64_t from, std::int64_t count);
    void closeCurrent();
    void fail(const std::string& detail);
    static ClosedSegment complete(Closing closing);

    Options options_;
    Environment environment_;
    Timestamp sessionStartedAt_;
    ClosedCallback onClosed_;
    std::unique_ptr<AACAudioFile> file_;
    std::int64_t segment_ = 0;
    std::optional<Timestamp> segmentStartedAt_;
    std::optional<double> segmentStartedUptime_;
    double foldedSeconds_ = 0;
    std::int64_t inputFrames_ = 0;
    double inputRate_ = 0;
    std::int64_t outputFrames_ = 0;
    std::optional<std::string> failureMessage_;
    std::vector<std::future<ClosedSegment>> pending_;
    bool discarded_ = false;
    std::shared_ptr<std::atomic<bool>> silenced_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace nolt
