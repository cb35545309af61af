// The live transcript while the app records: per audio source a state machine, its live text and
// at most one recognizer pipeline fed from the capture through a bounded handoff. It decides
// which sources run from the meeting's capture mode, the person's switch ("liveTranscriptEnabled";
// never set counts as on) and what the engine can do for the recording's language; a watchdog
// (every second) catches a recognizer that hangs, hears sound but gives no words, or falls
// behind, and every failure goes one way: logged, one automatic restart, then a pause with a
// notice. At stop each running source drains for at most the finish time-out. Live text is
// tentative: it is never stored; the saved transcript is made from the recording.
//
// Threads: the main loop's; the router receives on the capture's queue, and pipeline events
// reach the loop through post(). Destroying the controller cancels its pipelines and waits for
// their threads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/live/LiveAudioRouter.h"
#include "app/live/LiveEngineSource.h"
#include "app/live/LiveSourcePipeline.h"
#include "app/live/LiveTranscriptEngine.h"
#include "app/live/LiveTranscriptNotice.h"
#include "app/live/LiveTranscriptRows.h"
#include "app/live/LiveTranscriptStateMachine.h"
#include "app/live/LiveTranscription.h"
#include "core/async/Completion.h"
#include "core/async/MainLoop.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class LiveTranscriptController final : public LiveTranscription {
public:
    static constexpr std::string_view enabledKey = "liveTranscriptEnabled";

    struct Configuration {
        std::int64_t capacity = 128;
        double watchdogInterval = 1;
        double stallSeconds = 5;
        double startTimeoutSeconds = 30;
        double resultTimeoutSeconds = 15;
        double minimumAudibleSeconds = 5;
        double finishTimeout = 5;
    };

    struct SourceState {
        LiveTranscriptStateMachine machine;
        LiveTranscript transcript;
        std::int64_t droppedBuffers = 0;
        double droppedSeconds = 0;
        std::int64_t maxQueued = 0;
        std::int64_t pipelinesStarted = 0;

        bool operator==(const SourceState&) const = default;
    };

    // What the views follow.
    struct State {
        std::map<AudioArtifact::Source, SourceState> states;
        std::optional<LiveModelAvailability> availability;
        std::vector<LiveTranscriptNotice> notices;
        bool isRecording = false;
        // The person's switch; none when never set.
        std::optional<bool> preference;
        std::vector<AudioArtifact::Source> activeSources;
        std::optional<Timestamp> sessionStartedAt;

        bool operator==(const State&) const = default;
    };

    struct Services {
        MainLoop& loop;
        Defaults& defaults;
        LiveEngineSource& engines;
        Configuration configuration;
    };

    static const std::vector<AudioArtifact::Source>& sources();

    explicit LiveTranscriptController(Services services);
    ~LiveTranscriptController() override;
    LiveTranscriptController(const LiveTranscriptController&) = delete;
    LiveTranscriptController& operator=(const LiveTranscriptController&) = delete;

    bool makesEngine(std::string_view locale) override { return services_.engines.make(locale) != nullptr; }
    void begin(Timestamp sessionStartedAt, std::string locale, MeetingCaptureMode captureMode) override;
    std::int64_t session() const override { return session_; }
    std::optional<Timestamp> sessionStartedAt() const override { return state_.sessionStartedAt; }
    std::shared_ptr<LiveAudioReceiver> router() override { return router_; }
    void setCaptureMode(MeetingCaptureMode captureMode) override;
    void setEnabled(bool enabled) override;
    Task<void> stop(std::int64_t session) override;

    // "Try again" (false) and "Restart live transcript" (true).
    void resume(bool restarting);
    // The session ends: logind gives the app seconds, which the recording's own files need more
    // than the last live words. A stop from now on, and one already draining, end the sources at
    // once.
    void endWithoutDrain();

    const Published<State>& state() const { return published_; }
    LiveTranscriptPhase phase(const AudioArtifact::Source& source) const;
    // The newest rows, at most LiveTranscriptRows::kShownRows.
    std::vector<LiveTranscriptRow> rows() const override;
    Subscription observeRows(std::function<void()> onChange) const override {
        return published_.observe(std::move(onChange));
    }
    LiveTranscriptStatusLine statusLine() const;
    LiveTranscriptPhase summaryPhase() const;
    // Counts of the source's current handoff, for tests and benchmarks.
    std::optional<LiveAudioHandoff::Counts> handoffCounts(const AudioArtifact::Source& source) const;

private:
    using Action = LiveTranscriptStateMachine::Action;
    using Event = LiveTranscriptStateMachine::Event;

    Action handle(const AudioArtifact::Source& source, const Event& event);
    void startPipeline(const AudioArtifact::Source& source);
    void startAll();
    void switchOff(const AudioArtifact::Source& source);
    void receive(LivePipelineEvent event, const AudioArtifact::Source& source, std::int64_t generation);
    std::int64_t accountDrops(const AudioArtifact::Source& source);
    void fail(const AudioArtifact::Source& source, const LivePauseReason& reason);
    void startWatchdog();
    void stopWatchdog();
    void checkPipelines();
    void forceStop();
    void resumeFinishWaitersIfDone();
    void releaseFinishWaiters();
    void cancelPipeline(const AudioArtifact::Source& source);
    void tearDownAll();
    bool switchAllows() const { return state_.preference.value_or(true); }
    bool anyStopping() const;
    std::int64_t generation(const AudioArtifact::Source& source) const;
    void publish() { published_.set(state_); }

    Services services_;
    std::shared_ptr<LiveAudioRouter> router_ = std::make_shared<LiveAudioRouter>();
    State state_;
    Published<State> published_{State{}};
    std::unique_ptr<LiveTranscriptEngine> engine_;
    std::map<AudioArtifact::Source, std::unique_ptr<LiveSourcePipeline>> pipelines_;
    // Cancelled pipelines whose threads may still be inside a recognizer call.
    std::vector<std::unique_ptr<LiveSourcePipeline>> retired_;
    std::map<AudioArtifact::Source, std::int64_t> generations_;
    std::map<AudioArtifact::Source, std::int64_t> lastDropped_;
    std::map<AudioArtifact::Source, double> droppedSecondsSeen_;
    std::map<AudioArtifact::Source, int> droppingChecks_;
    MainLoop::TimerID watchdog_ = 0;
    MainLoop::TimerID finishTimer_ = 0;
    std::vector<Completion<void>> finishWaiters_;
    std::int64_t session_ = 0;
    bool drains_ = true;
    // Held weakly by posted events and timers: none runs once the controller is gone.
    std::shared_ptr<LiveTranscriptController*> alive_;
};

}  // namespace nolt
