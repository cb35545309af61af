// The optional live speaker guesses: while a meeting records, the live rows of one source are
// labelled "Probable Speaker <n>" or "Unassigned voice" from a streaming speaker engine's
// timeline. Off by default ("liveSpeakerGuessesEnabled"). Each start makes a new engine and
// pipeline, whose handoff the router gets once the engine is ready; a watchdog (every second)
// pauses the guesses with a sentence when the computer runs hot, the engine takes too long to
// prepare or falls behind, and a pause never touches the recording or its live text. Labels are
// tentative: nothing of them is stored.
//
// Threads: the main loop's; the router receives on the capture's queue, and pipeline events
// reach the loop through post(). Destroying the controller cancels its pipeline and waits for
// the threads still inside an engine call.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/live/LiveAudioRouter.h"
#include "app/live/LiveSpeakerGuesses.h"
#include "app/live/LiveSpeakerPipeline.h"
#include "app/live/LiveSpeakerTimeline.h"
#include "app/live/ThermalZones.h"
#include "core/files/FileSystem.h"
#include "core/async/MainLoop.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class LiveSpeakerController final : public LiveSpeakerGuesses {
public:
    static constexpr std::string_view enabledKey = "liveSpeakerGuessesEnabled";
    static constexpr const char* kRecordingPaused = "Recording paused; guesses will restart on resume";
    static constexpr const char* kHot = "This computer is warm; guesses paused. Recording and text continue.";
    static constexpr const char* kSlowStart = "Model preparation took too long. Try guesses again later.";
    static constexpr const char* kBehind = "Guesses fell behind; paused to reduce load. Recording and text continue.";
    static constexpr const char* kTooMany = "Too many audio interruptions. Turn guesses off and on to try again.";
    static constexpr std::size_t kMaxVoices = 512;

    struct Configuration {
        std::int64_t capacity = 128;
        double watchdogInterval = 1;
        double stallSeconds = 5;
        double startTimeoutSeconds = 120;
        double droppedSeconds = 0.25;
    };

    struct Phase {
        enum class Kind { off, waiting, preparing, live, paused };
        Kind kind = Kind::off;
        // For paused: the sentence a person reads.
        std::string reason;

        bool operator==(const Phase&) const = default;
    };

    // What the views follow.
    struct State {
        bool enabled = false;
        Phase phase;
        AudioArtifact::Source source = AudioArtifact::Source::system;
        // Row identifier to its label.
        std::map<std::string, std::string> labels;

        bool operator==(const State&) const = default;
    };

    using MakeEngine = std::function<std::unique_ptr<LiveSpeakerEngine>()>;

    struct Services {
        MainLoop& loop;
        Defaults& defaults;
        // Reads the kernel's thermal zones under `thermalZones`: the guesses pause while any is
        // at its passive trip point.
        FileSystem& files;
        std::filesystem::path thermalZones = ThermalZones::kSystemRoot;
        // The engine of each start; none: Nolt's own voice clustering, which needs no model.
        MakeEngine makeEngine;
        Configuration configuration;
    };

    explicit LiveSpeakerController(Services services);
    ~LiveSpeakerController() override;
    LiveSpeakerController(const LiveSpeakerController&) = delete;
    LiveSpeakerController& operator=(const LiveSpeakerController&) = delete;

    void begin(const AudioArtifact::Source& source, LiveTranscription& transcript) override;
    std::shared_ptr<LiveAudioReceiver> router() override { return router_; }
    void switchSource(const AudioArtifact::Source& source) override;
    void setRecordingPaused(bool paused) override;
    void stop() override;
    // The person's switch; `allowDownload` lets the next start fetch a model.
    void setEnabled(bool enabled, bool allowDownload);

    const Published<State>& state() const { return published_; }
    // The row's label while it is valid for the row's current times; none otherwise.
    std::optional<std::string> label(const LiveTranscriptRow& row) const;

private:
    void start(bool allowDownload);
    void tearDown();
    void pause(const char* reason);
    void receive(LiveSpeakerPipelineEvent event, std::uint64_t generation);
    void scheduleWatchdog(std::uint64_t generation, double startedAt);
    void refreshLabels();
    bool runsHot() const { return ThermalZones::anyAtPassiveTrip(services_.files, services_.thermalZones); }
    void forget();
    bool follows(const LiveTranscriptRow& row) const;
    void publish() { published_.set(state_); }

    Services services_;
    std::shared_ptr<LiveAudioRouter> router_ = std::make_shared<LiveAudioRouter>();
    State state_;
    Published<State> published_{State{}};
    bool isRecording_ = false;
    bool recordingPaused_ = false;
    bool allowedAtNextStart_ = false;
    LiveTranscription* transcript_ = nullptr;
    Subscription rowsObservation_;
    bool refreshPosted_ = false;
    std::unique_ptr<LiveSpeakerPipeline> pipeline_;
    // Cancelled pipelines whose threads may still be inside an engine call.
    std::vector<std::unique_ptr<LiveSpeakerPipeline>> retired_;
    std::uint64_t generation_ = 0;
    MainLoop::TimerID watchdog_ = 0;
    LiveSpeakerTimeline timeline_;
    std::map<std::string, int> names_;
    int nextName_ = 1;
    std::map<std::string, std::pair<double, double>> rowTimes_;
    // Held weakly by posted events and timers: none runs once the controller is gone.
    std::shared_ptr<LiveSpeakerController*> alive_;
};

}  // namespace nolt
