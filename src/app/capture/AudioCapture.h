// One recording run: starts the sources a CapturePlan asks for (falling back from the call
// app's own audio to the standard recorder and then to the microphone alone), is the sink of
// those sources, and turns every buffer into health, a place on the run's timeline, a write to
// the source's segment writer and the run's write-ahead journal. stop() finishes every writer
// and returns the saved recordings, sorted by segment number, then by source.
//
// Threads: all run state lives on the capture queue (a MainLoop: its own thread in the app, a
// ManualLoop in tests). start() and stop() wait for sources and writers and run on the
// caller's thread, entering the queue only for their own steps, so the queue never waits for
// a source or for a writer's finishing; woke() tells the sources and returns. pause(),
// resume(), snapshot() and setLiveAudioTap() run their bodies on the queue and return when
// done; sourceFailed(), systemAudioIssue() and the writers' closed-segment reports are queued. Once stop() has taken
// the writers, a late buffer is ignored: it can never open a writer again. Made only as a shared_ptr (the sources hold
// it weakly); the queue, clock, files and log must outlive it.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureSink.h"
#include "app/capture/CaptureSource.h"
#include "app/capture/CaptureSourceFactory.h"
#include "app/capture/SystemAudioFallback.h"
#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/UUID.h"
#include "core/capture/CaptureHealth.h"
#include "core/capture/CaptureJournal.h"
#include "core/capture/CaptureTimelineBuilder.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "segments/SegmentWriter.h"

namespace nolt {

class AudioCapture final : public CaptureSink, public std::enable_shared_from_this<AudioCapture> {
public:
    using Source = AudioArtifact::Source;
    // A new writer for one source's segment files in the folder, named by the run identifier.
    using WriterFactory = std::function<std::unique_ptr<SegmentWriter>(
        const Source& source, const std::filesystem::path& directory, const std::string& sessionID)>;
    // Sees every placed buffer with its start on the run's clock and its length, on the queue.
    using LiveTap = std::function<void(const CaptureBuffer&, const Source&, double start, double duration)>;
    using SegmentSavedHandler = std::function<void(const AudioArtifact&)>;

    // What the first journal line says of the files.
    static constexpr std::string_view journalFormat = "AAC-LC 48 kHz (64 kbps mono, 96 kbps stereo), fragmented M4A";
    // A level of at least this counts as audible.
    static constexpr double audibleLevel = 0.002;

    struct Options {
        std::filesystem::path directory;
        std::optional<UUID> meetingID;
        std::optional<std::string> deviceID;
        std::optional<std::string> appVersion;
        CapturePlan plan;
        CaptureSourceFactory sources;
        WriterFactory writers;
    };
    struct Environment {
        MainLoop& queue;
        const Clock& clock;
        FileSystem& files;
        DiagnosticLog& log;
    };

    static std::shared_ptr<AudioCapture> make(Options options, Environment environment);
    ~AudioCapture() override;

    const std::string& sessionID() const { return sessionID_; }

    // Returns once the sources run, or says why none could, after the run's segment files were
    // removed and its journal closed.
    [[nodiscard]] std::expected<void, CaptureStartError> start();
    // Stops the sources, finishes the writers, the timeline and the journal; the saved
    // recordings. Once per run.
    std::vector<AudioArtifact> stop();
    // Returns once every journal line written so far is durable; blocks on the journal's sync.
    void flushJournal();
    void pause();
    void resume();
    // The computer woke from sleep: every source rebuilds what the sleep may have broken.
    // Between a successful start() and stop(), never at the same time as either.
    void woke();
    CaptureHealth snapshot();
    void setLiveAudioTap(LiveTap tap);
    // Told, on the journal's queue, of every segment whose closing line is durable and saved.
    void setSegmentSavedHandler(SegmentSavedHandler handler);

    // The plan whose sources run (after start), and the fallback taken.
    std::optional<CapturePlan> activePlan();
    std::optional<SystemAudioFallback> fallback();

    // The level of one buffer: the largest root mean square over its sample buffers of every
    // 16th finite sample, at most 1; none when no sample was kept.
    static std::optional<double> level(const PCMBuffer& buffer);

    // CaptureSink
    MainLoop& captureQueue() override { return environment_.queue; }
    void append(const CaptureBuffer& buffer, const Source& source) override;
    void sourceFailed(std::string message) override;
    void systemAudioIssue(std::optional<std::string> message) override;

private:
    AudioCapture(Options options, Environment environment);

    // Runs `body` on the queue and returns when it is done (inline when already there).
    template <class Body>
    auto onQueue(Body&& body) -> decltype(body());

    // Start and fallbacks (AudioCaptureStart.cpp).
    [[nodiscard]] std::expected<void, CaptureStartError> startWithFallbacks();
    [[nodiscard]] std::expected<void, CaptureStartError> startSources(const CapturePlan& plan);
    void discardFailedStart();
    void stopSources();
    std::vector<ClosedSegment> finishWriters(std::map<Source, std::unique_ptr<SegmentWriter>>& writers);

    // On the queue.
    void appendOnQueue(const CaptureBuffer& buffer, const Source& source);
    SegmentWriter& writer(const Source& source);
    double elapsed() const;
    void scheduleHeartbeat();
    void finishTimeline(double elapsed, const std::set<std::string>& savedPaths);

    // The journal (AudioCaptureJournal.cpp), on the queue.
    CaptureJournalEntry entry(CaptureJournalEntry::Kind kind, double t) const;
    void beginJournal();
    void journalChanges(double elapsed, bool heartbeat);
    void journalEvent(const CaptureTimeline::Event& event, std::size_t position, double t);
    void journalSegmentClose(const ClosedSegment& closed);
    void finishJournal();
    CaptureJournalEntry::CountsBySource bufferCounts() const;

    Options options_;
    Environment environment_;
    const std::string sessionID_;

    // Touched by start(), woke() and stop() only, off the queue.
    std::vector<std::unique_ptr<CaptureSource>> sources_;

    // The queue's own state.
    std::optional<CapturePlan> activePlan_;
    std::optional<SystemAudioFallback> fallback_;
    std::map<Source, std::unique_ptr<SegmentWriter>> writers_;
    bool accepting_ = true;
    bool stopped_ = false;
    bool paused_ = false;
    bool recording_ = false;
    CaptureHealth health_;
    CaptureTimelineBuilder timeline_;
    LiveTap liveTap_;
    std::optional<MainLoop::TimerID> heartbeatTimer_;
    // Wall-clock and host-uptime start of each segment file, by its relative path.
    std::map<std::string, std::pair<Timestamp, double>> segmentStarts_;

    std::shared_ptr<CaptureJournal> journal_;
    std::vector<CaptureTimeline::Segment> journaledSegments_;
    std::vector<CaptureTimeline::Event> journaledEvents_;
    std::set<std::size_t> closedPositions_;
    std::set<std::string> closedPaths_;
    double lastHeartbeat_ = 0;
    std::map<std::string, double> salvagedSeconds_;

    mutable Mutex callbackLock_;
    std::shared_ptr<SegmentSavedHandler> segmentSavedHandler_ GUARDED_BY(callbackLock_);
};

template <class Body>
auto AudioCapture::onQueue(Body&& body) -> decltype(body()) {
    using Result = decltype(body());
    if (environment_.queue.isCurrent()) return body();
    std::packaged_task<Result()> job(std::forward<Body>(body));
    std::future<Result> result = job.get_future();
    environment_.queue.post([&job] { job(); });
    return result.get();
}

}  // namespace nolt
