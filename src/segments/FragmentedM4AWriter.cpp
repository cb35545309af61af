/*
 * Each buffer goes through append, which places it in time, decides whether the open file must
 * end, opens the next one when needed, fills a short hole with silence and hands the samples to
 * the encoder. closeCurrent ends a file: it clears the per-file state, advances the number and
 * leaves a future in closings_, ready at once for a finished file, running in the background for
 * one to salvage. finish collects those futures; discard bypasses closeCurrent, waits for them and
 * deletes the files. The failure text has a lock and silenced_ is atomic; the other state relies
 * on the caller's serial context.
 */
#include "segments/FragmentedM4AWriter.h"

#include <fmt/format.h>
#include <syslog.h>

#include <algorithm>
#include <cmath>

#include "core/base/MutexLock.h"
#include "core/capture/CaptureRecovery.h"

namespace nolt {

namespace {

// The fixed "%s" keeps a percent sign in a message from being read as a format.
void systemLog(const std::string& message) { ::syslog(LOG_NOTICE, "%s", message.c_str()); }

// A closed file whose report is already known.
std::future<ClosedSegment> ready(ClosedSegment segment) {
    std::promise<ClosedSegment> made;
    made.set_value(std::move(segment));
    return made.get_future();
}

}  // namespace

FragmentedM4AWriter::FragmentedM4AWriter(AudioArtifact::Source source, std::filesystem::path directory,
                                         std::string sessionID, Environment environment)
    : source_(std::move(source)), directory_(std::move(directory)), sessionID_(std::move(sessionID)),
      environment_(environment) {}

FragmentedM4AWriter::~FragmentedM4AWriter() {
    for (std::future<ClosedSegment>& closing : closings_) closing.wait();
}

std::string FragmentedM4AWriter::filename(std::int64_t number) const {
    return fmt::format("{}-{}-{:03}.m4a", source_.rawValue, sessionID_, number);
}

std::optional<std::filesystem::path> FragmentedM4AWriter::currentURL() const {
    // Once a file is closed, segment_ already names the next one, so it stands for a real file
    // only while file_ is set.
    if (!file_) return std::nullopt;
    return directory_ / filename(segment_);
}

std::optional<std::string> FragmentedM4AWriter::failureReason() const {
    MutexLock lock(failureLock_);
    return failureMessage_;
}

// Keeps the newest message only. Nothing here clears it, so it stays readable after later segments
// succeed. The log call stays outside the lock, so it holds up no reader.
void FragmentedM4AWriter::fail(const std::string& detail) {
    std::string message = "Could not save " + source_.rawValue + " audio: " + detail;
    systemLog(message);
    MutexLock lock(failureLock_);
    failureMessage_ = std::move(message);
}

std::optional<double> FragmentedM4AWriter::placement(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt) {
    std::optional<double> time = buffer.presentationTime();
    if (!time && recordedAt) time = recordedAt->secondsSinceReferenceDate();
    // A NaN or infinite presentation time makes the buffer untimed; it does not fall back to
    // recordedAt.
    if (time && !std::isfinite(*time)) return std::nullopt;
    return time;
}

bool FragmentedM4AWriter::append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) {
    if (discarded_) return false;
    // A buffer without frames has nothing to write and opens no file.
    if (buffer.frameCount() == 0 && buffer.channelCount() > 0 && buffer.sampleRate() > 0) return true;
    const std::optional<double> t = placement(buffer, recordedAt);
    bool newSegment = startNewSegment;
    // Compared with the previous buffer's start, not its end, so a slight overlap is no restart:
    // after a buffer at 12.00 s, one at 11.99 s stays in the file and one at 11.90 s starts a new
    // one.
    if (t && lastSampleTime_ && *t - *lastSampleTime_ < -backwardJumpSeconds) {
        ++clockRestarts_;
        systemLog(source_.rawValue + " audio timestamp moved backward; starting a new segment");
        newSegment = true;
    }
    // With the last sample ending at 10.0 s, a buffer at 15.5 s starts a new file, while one at
    // 13.0 s stays and gets 3 s of silence before it.
    if (t && lastSampleEnd_ && *t - *lastSampleEnd_ > longestHoleSeconds) newSegment = true;
    if (t && segmentStart_ && *t - *segmentStart_ >= segmentLimitSeconds) newSegment = true;
    // Must come before the test of file_ below: closing empties file_, which makes this same
    // buffer open the next file.
    if (newSegment) closeCurrent();

    if (!file_ && !open(buffer, t, recordedAt)) return false;
    // An encoder failure sticks to its file: later buffers are refused until a close clears
    // fileError_ and a new file can start.
    if (fileError_) {
        fail(fileError_->empty() ? std::string("The audio encoder failed.") : *fileError_);
        return false;
    }
    // open() clears lastSampleEnd_, so a new file never begins with silence.
    if (t && lastSampleEnd_ && *t - *lastSampleEnd_ > silenceAfterSeconds) appendSilence(*lastSampleEnd_, *t, buffer);
    if (!write(buffer)) return false;

    const double seconds = static_cast<double>(buffer.frameCount()) / buffer.sampleRate();
    // An untimed buffer still moves the end on, by 0.1 s for 4800 frames at 48 kHz, so the next
    // timed buffer does not see its length as a hole.
    if (t) {
        lastSampleTime_ = t;
        lastSampleEnd_ = *t + seconds;
    } else if (lastSampleEnd_) {
        *lastSampleEnd_ += seconds;
    }
    return true;
}

// On failure neither file_ nor segment_ changes, so the next buffer tries the same name again.
bool FragmentedM4AWriter::open(const PCMBuffer& buffer, std::optional<double> time,
                               std::optional<Timestamp> recordedAt) {
    if (buffer.channelCount() < 1 || !(buffer.sampleRate() > 0)) {
        fail("A sample had no audio format.");
        return false;
    }
    if (std::expected<void, FileError> made = environment_.files.createFolderDurably(directory_); !made) {
        fail(made.error().message());
        return false;
    }
    const int channels = buffer.channelCount() < 2 ? 1 : 2;
    std::expected<std::unique_ptr<AACAudioFile>, std::string> file =
        AACAudioFile::create(environment_.files, directory_ / filename(segment_), channels,
                             channels == 1 ? monoBitRate : stereoBitRate, AACAudioFile::Container::fragmentedM4A);
    if (!file) {
        fail(file.error());
        return false;
    }
    file_ = std::move(*file);
    fileError_.reset();
    segmentStart_ = time;
    lastSampleTime_.reset();
    lastSampleEnd_.reset();
    const Timestamp now = environment_.clock.now();
    segmentStartedAt_ = recordedAt.value_or(now);
    // Takes the buffer's age off the monotonic clock so that both anchors name one instant:
    // recorded 0.2 s ago with the clock at 5000.0 gives 4999.8.
    segmentStartedUptime_ = environment_.clock.monotonicSeconds() - (now - *segmentStartedAt_);
    return true;
}

bool FragmentedM4AWriter::write(const PCMBuffer& buffer) {
    if (buffer.channelCount() < 1 || !(buffer.sampleRate() > 0)) {
        fail("The audio encoder rejected a sample.");
        return false;
    }
    std::expected<std::int64_t, std::string> written = file_->write(buffer);
    if (!written) {
        // Stored even when the text is empty, since having a value is what marks the file as
        // failed.
        fileError_ = written.error();
        fail(written.error().empty() ? std::string("The audio encoder rejected a sample.") : written.error());
        return false;
    }
    return true;
}

void FragmentedM4AWriter::appendSilence(double from, double to, const PCMBuffer& like) {
    const double rate = std::round(like.sampleRate());
    // Both ends are rounded from absolute times, so chunks add no rounding error. From 10.0 to
    // 12.5 s at 48 kHz is frames 480000 to 600000, written as 48000, 48000 and 24000.
    auto first = static_cast<std::int64_t>(std::llround(from * rate));
    const auto end = static_cast<std::int64_t>(std::llround(to * rate));
    const auto second = static_cast<std::int64_t>(rate);
    while (first < end) {
        const std::int64_t chunk = std::min(end - first, second);
        PCMBuffer silence(like.sampleRate(), like.channelCount(), chunk, like.layout());
        if (!file_->write(silence)) return;  // quietly: the buffer that follows reports the failure
        first += chunk;
    }
}

// Does nothing without an open file, so finish() after a pause reports no file twice.
void FragmentedM4AWriter::closeCurrent() {
    if (!file_) return;
    AudioArtifact artifact;
    artifact.source = source_;
    artifact.relativePath = filename(segment_);
    artifact.segment = segment_;
    artifact.recordedAt = segmentStartedAt_;
    if (segmentStartedAt_) {
        artifact.clockAnchor =
            AudioArtifact::ClockAnchor{.wallClock = *segmentStartedAt_, .hostUptimeSeconds = segmentStartedUptime_};
    }
    const bool failedBefore = fileError_.has_value();
    std::optional<std::string> error = fileError_;
    // A file whose encoder already failed is not closed, only released below, and goes to salvage
    // as it stands.
    if (!error) {
        if (std::expected<void, std::string> closed = file_->close(); !closed) error = closed.error();
    }
    // Released before the salvage task opens the same path.
    file_.reset();
    fileError_.reset();
    segmentStart_.reset();
    lastSampleTime_.reset();
    lastSampleEnd_.reset();
    segmentStartedAt_.reset();
    segmentStartedUptime_.reset();
    ++segment_;

    if (!error) {
        const ClosedSegment saved{.artifact = std::move(artifact), .saved = true, .salvagedSeconds = std::nullopt};
        if (onClosed_) onClosed_(saved);
        closings_.push_back(ready(saved));
        return;
    }
    // append has normally reported an earlier encoder failure already; only an error from close
    // itself is new here.
    if (!failedBefore || !failureReason())
        fail(error->empty() ? std::string("The audio segment could not finish.") : *error);
    // What decodes of an unfinished file is kept: every complete fragment.
    auto salvage = [](AudioArtifact artifact, std::filesystem::path path, AudioFileOpener* audio, ClosedCallback notify,
                      std::shared_ptr<std::atomic<bool>> silenced) {
        // A file that cannot be decoded counts as 0 s and is reported with saved false; it is not
        // removed here.
        const double seconds = CaptureRecovery::decodableSeconds(*audio, path).value_or(0);
        if (seconds > 0) {
            artifact.durationSeconds = seconds;
            systemLog(
                fmt::format("Salvaged {:.2f} s of {} audio from a failed segment", seconds, artifact.source.rawValue));
        }
        ClosedSegment closed{.artifact = std::move(artifact), .saved = seconds > 0, .salvagedSeconds = seconds};
        if (notify && !silenced->load()) notify(closed);
        return closed;
    };
    // Built before artifact is moved into the task.
    const std::filesystem::path path = directory_ / artifact.relativePath;
    // The task gets its own copies and shares the flag, so it touches no member of the writer;
    // only the opener is reached by pointer.
    closings_.push_back(
        std::async(std::launch::async, salvage, std::move(artifact), path, &environment_.audio, onClosed_, silenced_));
}

void FragmentedM4AWriter::closeOpenSegment() { closeCurrent(); }

std::vector<ClosedSegment> FragmentedM4AWriter::finish() {
    closeCurrent();
    std::vector<ClosedSegment> closed;
    closed.reserve(closings_.size());
    // get() blocks until a salvage is over, so the result keeps closing order even when a later
    // one ends first.
    for (std::future<ClosedSegment>& closing : closings_) closed.push_back(closing.get());
    // get() leaves the futures without a state, and the destructor must not wait on those.
    closings_.clear();
    return closed;
}

void FragmentedM4AWriter::discard() {
    // Set before the wait below, so a task that has not yet tested the flag skips its callback, of
    // which it holds its own copy.
    silenced_->store(true);
    onClosed_ = nullptr;
    discarded_ = true;
    // Every number below the current one was a file of this writer; the current one only
    // while it is open (a name that could not be created belongs to someone else).
    const std::int64_t end = file_ ? segment_ + 1 : segment_;
    // Dropped as it stands: nothing of it will be kept.
    file_.reset();
    // No salvage may still be reading a file when it is removed.
    for (std::future<ClosedSegment>& closing : closings_) closing.wait();
    closings_.clear();
    // With number 3 open, 000 to 003 are removed; with 3 not yet open, 000 to 002.
    for (std::int64_t number = 0; number < end; ++number) {
        (void)environment_.files.removeFile(directory_ / filename(number));
    }
}

}  // namespace nolt
