// Test doubles of a capture's surroundings: sources that start or fail as scripted and push
// buffers with chosen timestamps, a factory that records what was made and started, and a
// segment writer that records every append and reports closed segments as a real one does.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture/AudioCapture.h"
#include "app/capture/CaptureSinkReference.h"

namespace nolt::test {

// Every start, stop and wake of every source, in order ("start mic vp", "stop screen", ...).
using CallLog = std::vector<std::string>;

class FakeSource final : public CaptureSource {
public:
    FakeSource(std::string name, std::shared_ptr<CallLog> calls, std::optional<CaptureStartError> failure,
               std::optional<bool> voiceProcessing = std::nullopt)
        : name_(std::move(name)), calls_(std::move(calls)), failure_(std::move(failure)),
          voiceProcessing_(voiceProcessing) {}

    std::expected<void, CaptureStartError> start(const std::shared_ptr<CaptureSink>& sink) override {
        calls_->push_back("start " + name_);
        reference_.set(sink);
        if (failure_) return std::unexpected(*failure_);
        running_ = true;
        if (onStarted) onStarted(*this);
        return {};
    }
    void stop() override {
        calls_->push_back("stop " + name_);
        running_ = false;
    }
    void woke() override { calls_->push_back("woke " + name_); }
    std::optional<bool> voiceProcessingActive() const override { return voiceProcessing_; }

    // Queues one buffer of `frames` frames at `rate`, every sample `value`; it is delivered
    // even when the source is stopped, as a late callback of a sound server would be.
    void deliver(const AudioArtifact::Source& track, std::optional<double> pts, std::int64_t frames, float value,
                 double rate = 48000, int channels = 1) {
        PCMBuffer samples(rate, channels, frames);
        for (int index = 0; index < samples.bufferCount(); ++index)
            for (float& sample : samples.buffer(index)) sample = value;
        reference_.deliver({samples, pts}, track);
    }
    bool running() const { return running_; }

    // Runs at the end of a successful start, before it returns (to deliver early audio).
    std::function<void(FakeSource&)> onStarted;

private:
    std::string name_;
    std::shared_ptr<CallLog> calls_;
    std::optional<CaptureStartError> failure_;
    std::optional<bool> voiceProcessing_;
    CaptureSinkReference reference_;
    bool running_ = false;
};

struct FakeSources {
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::optional<CaptureStartError> tapFailure, screenFailure, microphoneFailure;
    bool outputMonitorAllowed = true;
    bool voiceProcessingWorks = true;
    // The latest source made of each kind: "tap", "screen", "mic".
    std::map<std::string, FakeSource*> made;
    // What a source of a kind does once it has started, before its start returns.
    std::map<std::string, std::function<void(FakeSource&)>> onStarted;

    CaptureSourceFactory factory() {
        return {
            .outputMonitor =
                [this](bool includeMicrophone) {
                    return make(includeMicrophone ? "screen+mic" : "screen", "screen", screenFailure);
                },
            .applicationAudio = [this] { return make("tap", "tap", tapFailure); },
            .microphone =
                [this](bool voiceProcessing) {
                    return make(voiceProcessing ? "mic vp" : "mic", "mic", microphoneFailure,
                                voiceProcessing && voiceProcessingWorks);
                },
            .outputMonitorAllowed = [this] { return outputMonitorAllowed; },
        };
    }

private:
    std::unique_ptr<CaptureSource> make(std::string name, const std::string& kind,
                                        const std::optional<CaptureStartError>& failure,
                                        std::optional<bool> voiceProcessing = std::nullopt) {
        auto source = std::make_unique<FakeSource>(std::move(name), calls, failure, voiceProcessing);
        if (auto found = onStarted.find(kind); found != onStarted.end()) source->onStarted = found->second;
        made[kind] = source.get();
        return source;
    }
};

// One append as the writer received it.
struct WrittenBuffer {
    std::int64_t frames = 0;
    std::optional<Timestamp> recordedAt;
    bool startNewSegment = false;
    std::int64_t segment = 0;
};

// What a RecordingWriter saw; outlives the writer, which the capture drops at stop.
struct WriterRecord {
    std::vector<WrittenBuffer> written;
    int overwriteAttempts = 0;
    bool finished = false;
    bool discarded = false;
    // Whether finish() ran while on the capture queue.
    bool finishedOnQueue = false;
};

// Writes a name per segment (the file is created exclusively and left empty), rolls over after
// `rolloverSeconds` of input, reports each closed segment through onClosed, and removes its
// files when discarded.
class RecordingWriter final : public SegmentWriter {
public:
    struct Script {
        bool failAppends = false;
        bool failFinishing = false;
        double rolloverSeconds = 600;
        // Segment number → salvaged seconds reported when it closes (0: not saved).
        std::map<std::int64_t, double> salvaged;
    };

    RecordingWriter(AudioArtifact::Source source, std::filesystem::path directory, std::string session, Script script,
                    std::shared_ptr<WriterRecord> record, MainLoop* queue)
        : record(std::move(record)), source_(std::move(source)), directory_(std::move(directory)),
          session_(std::move(session)), script_(std::move(script)), queue_(queue) {}

    const AudioArtifact::Source& source() const override { return source_; }
    std::int64_t segmentIndex() const override { return segment_; }
    std::optional<std::filesystem::path> currentURL() const override {
        if (!open_) return std::nullopt;
        return directory_ / name(segment_);
    }
    std::optional<std::string> failureReason() const override { return failure_; }
    const ClosedCallback& onClosed() const override { return onClosed_; }
    void setOnClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }

    using SegmentWriter::append;
    bool append(const PCMBuffer& buffer, std::optional<Timestamp> recordedAt, bool startNewSegment) override {
        if (record->discarded) return false;
        if (script_.failAppends) {
            failure_ = "Could not save " + source_.rawValue + " audio: the disk is full.";
            record->written.push_back({buffer.frameCount(), recordedAt, startNewSegment, segment_});
            return false;
        }
        if (open_ && (startNewSegment || seconds_ >= script_.rolloverSeconds)) closeOpenSegment();
        if (!open_) {
            const std::filesystem::path path = directory_ / name(segment_);
            if (std::filesystem::exists(path)) {
                record->overwriteAttempts++;
                return false;
            }
            std::ofstream(path).put('\0');
            open_ = true;
            seconds_ = 0;
            startedAt_ = recordedAt;
        }
        seconds_ += static_cast<double>(buffer.frameCount()) / buffer.sampleRate();
        record->written.push_back({buffer.frameCount(), recordedAt, startNewSegment, segment_});
        return true;
    }
    void closeOpenSegment() override {
        if (!open_) return;
        open_ = false;
        AudioArtifact artifact;
        artifact.source = source_;
        artifact.relativePath = name(segment_);
        artifact.segment = segment_;
        artifact.recordedAt = startedAt_;
        ClosedSegment closed{artifact, true, std::nullopt};
        if (auto salvage = script_.salvaged.find(segment_); salvage != script_.salvaged.end()) {
            closed.saved = salvage->second > 0;
            closed.salvagedSeconds = salvage->second;
            if (closed.saved) closed.artifact.durationSeconds = salvage->second;
        }
        ++segment_;
        closed_.push_back(closed);
        if (onClosed_) onClosed_(closed);
    }
    std::vector<ClosedSegment> finish() override {
        closeOpenSegment();
        if (script_.failFinishing) failure_ = "Could not save " + source_.rawValue + " audio: the file was cut short.";
        record->finished = true;
        record->finishedOnQueue = queue_ && queue_->isCurrent();
        return closed_;
    }
    void discard() override {
        onClosed_ = nullptr;
        record->discarded = true;
        const std::int64_t end = open_ ? segment_ + 1 : segment_;
        open_ = false;
        for (std::int64_t number = 0; number < end; ++number) std::filesystem::remove(directory_ / name(number));
        closed_.clear();
    }

    std::string name(std::int64_t number) const {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(number));
        return source_.rawValue + "-" + session_ + "-" + digits + ".m4a";
    }

    std::shared_ptr<WriterRecord> record;

private:
    AudioArtifact::Source source_;
    std::filesystem::path directory_;
    std::string session_;
    Script script_;
    ClosedCallback onClosed_;
    std::optional<std::string> failure_;
    std::vector<ClosedSegment> closed_;
    std::int64_t segment_ = 0;
    bool open_ = false;
    double seconds_ = 0;
    std::optional<Timestamp> startedAt_;
    MainLoop* queue_;
};

// Makes RecordingWriters and keeps the record of each, by source.
struct RecordingWriters {
    RecordingWriter::Script script;
    // The queue finish() is checked against.
    MainLoop* queue = nullptr;
    std::map<std::string, std::shared_ptr<WriterRecord>> bySource;
    int made = 0;

    AudioCapture::WriterFactory factory() {
        return [this](const AudioArtifact::Source& source, const std::filesystem::path& directory,
                      const std::string& session) {
            auto record = std::make_shared<WriterRecord>();
            bySource[source.rawValue] = record;
            ++made;
            return std::make_unique<RecordingWriter>(source, directory, session, script, record, queue);
        };
    }
};

}  // namespace nolt::test
