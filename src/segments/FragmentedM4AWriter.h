// Records one source of a recording run into numbered fragmented M4A files written directly
// into the meeting folder ("<source>-<session>-%03d.m4a"): AAC-LC at 48 kHz, one channel at
// 64 kbit/s when the segment's first buffer has fewer than two channels, else two at 96 kbit/s,
// with a movie fragment every half second, so that a file a crash cuts off still decodes up to
// its last complete fragment.
//
// The writer decides where files end, by the buffers' presentation times (a buffer without one
// is placed by its recording time, and with neither it only extends the open file):
// - a new file on request, after a step back of more than 0.02 s (a clock restart), after a
//   hole of more than 5 s, and at the first buffer 600 s or more after the file's first one;
// - a hole of more than 0.02 s inside a file is filled with silence.
// A file that does not finish is salvaged: what decodes of it is kept and reported. Files are
// created exclusively, so an existing file is never overwritten; every closed file advances the
// number, so a pause (closeOpenSegment) followed by more audio continues with the next one.
//
// Threads: append, closeOpenSegment, finish, discard and the property reads other than
// failureReason come from one serial context at a time (the capture's queue). failureReason may
// be read from any thread. onClosed is called from that context for a file that finished, and
// from a background task for a salvaged one. The environment must outlive the writer;
// destroying the writer waits for its salvage tasks.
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
#include "core/base/Mutex.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"
#include "segments/AACAudioFile.h"
#include "segments/SegmentWriter.h"
#include "segments/SegmentWriterEnvironment.h"

namespace nolt {

class FragmentedM4AWriter final : public SegmentWriter {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int monoBitRate = 64000;
    static constexpr int stereoBitRate = 96000;
    // A presentation time this far behind the previous buffer's is a clock restart.
    static constexpr double backwardJumpSeconds = 0.02;
    // Holes longer than this inside a file are filled with silence.
    static constexpr double silenceAfterSeconds = 0.02;
    // Holes longer than this start a new file.
    static constexpr double longestHoleSeconds = 5;
    // A file holds at most this many seconds of presentation time from its first buffer.
    static constexpr double segmentLimitSeconds = 600;

    // What the writer reaches the system through.
    using Environment = SegmentWriterEnvironment;

    FragmentedM4AWriter(AudioArtifact::Source source, std::filesystem::path directory, std::string sessionID,
                        Environment environment);
    ~FragmentedM4AWriter() override;
    FragmentedM4AWriter(const FragmentedM4AWriter&) = delete;
    FragmentedM4AWriter& operator=(const FragmentedM4AWriter&) = delete;

    const AudioArtifact::Source& source() const override { return source_; }
    std::int64_t segmentIndex() const override { return segment_; }
    std::optional<std::filesystem::path> currentURL() const override;
    std::optional<std::string> failureReason() const override;
    const ClosedCallback& onClosed() const override { return onClosed_; }
    void setOnClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }
    // Backward jumps of the presentation time seen so far.
    std::int64_t clockRestarts() const { return clockRestarts_; }

    using SegmentWriter::append;
    bool append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) override;
    void closeOpenSegment() override;
    std::vector<ClosedSegment> finish() override;
    // As SegmentWriter says; a file that cannot be removed is left.
    void discard() override;

    // The name of segment `number`: "<source>-<session>-000.m4a" (four digits from 1000).
    std::string filename(std::int64_t number) const;

private:
    // The presentation seconds of `buffer`: its own, else its recording time.
    static std::optional<double> placement(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt);
    bool open(const PCMBuffer& buffer, std::optional<double> time, std::optional<Timestamp> recordedAt);
    // Writes `buffer` to the open file; on failure stores `rejected` (or the file's error).
    bool write(const PCMBuffer& buffer);
    // Silence from `from` to `to` presentation seconds, in `like`'s format, one second at a time.
    void appendSilence(double from, double to, const PCMBuffer& like);
    void closeCurrent();
    void fail(const std::string& detail);

    AudioArtifact::Source source_;
    std::filesystem::path directory_;
    std::string sessionID_;
    Environment environment_;
    ClosedCallback onClosed_;

    std::unique_ptr<AACAudioFile> file_;
    // The open file's encoder failed; the text it gave.
    std::optional<std::string> fileError_;
    std::optional<double> segmentStart_;
    std::optional<double> lastSampleTime_;
    std::optional<double> lastSampleEnd_;
    std::optional<Timestamp> segmentStartedAt_;
    std::optional<double> segmentStartedUptime_;
    std::int64_t segment_ = 0;
    std::int64_t clockRestarts_ = 0;
    bool discarded_ = false;

    mutable Mutex failureLock_;
    std::optional<std::string> failureMessage_ GUARDED_BY(failureLock_);
    // Set once discard() begins; closings still in flight then report nothing.
    std::shared_ptr<std::atomic<bool>> silenced_ = std::make_shared<std::atomic<bool>>(false);
    // One per closed file, in closing order.
    std::vector<std::future<ClosedSegment>> closings_;
};

}  // namespace nolt
