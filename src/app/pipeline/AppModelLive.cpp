// Live transcript wiring: what a recording's live transcript and speaker guesses begin with,
// the audio tap that feeds both, their stop, and the live panel's actions.
#include "app/pipeline/AppModel.h"
#include "core/transcript/MeetingMoments.h"

namespace nolt {

namespace {

// This machine without a live recognizer: no engine, so a recording starts nothing live.
class NoLiveTranscription final : public LiveTranscription {
public:
    // False makes startLiveTranscript return before it begins a session or sets a tap.
    bool makesEngine(std::string_view) override { return false; }
    void begin(Timestamp, std::string, MeetingCaptureMode) override {}
    std::int64_t session() const override { return 0; }
    std::optional<Timestamp> sessionStartedAt() const override { return std::nullopt; }
    std::shared_ptr<LiveAudioReceiver> router() override { return nullptr; }
    void setCaptureMode(MeetingCaptureMode) override {}
    void setEnabled(bool) override {}
    // Still returns a task, because stopLiveTranscript spawns it whether or not anything was
    // started.
    Task<void> stop(std::int64_t) override { co_return; }
};

// Takes the place of missing speaker guesses, so callers need no null checks.
class NoLiveSpeakerGuesses final : public LiveSpeakerGuesses {
public:
    void begin(const AudioArtifact::Source&, LiveTranscription&) override {}
    std::shared_ptr<LiveAudioReceiver> router() override { return nullptr; }
    void switchSource(const AudioArtifact::Source&) override {}
    void setRecordingPaused(bool) override {}
    void stop() override {}
};

}  // namespace

// Picks the supplied service where there is one and otherwise creates and owns a substitute.
// Afterwards all three pointers are set; the methods below use them unchecked, so this has to run
// before them.
void AppModel::installLiveControllers() {
    liveTranscript_ = services_.liveTranscript;
    if (!liveTranscript_) {
        ownLiveTranscript_ = std::make_unique<NoLiveTranscription>();
        liveTranscript_ = ownLiveTranscript_.get();
    }
    liveSpeakers_ = services_.liveSpeakers;
    if (!liveSpeakers_) {
        ownLiveSpeakers_ = std::make_unique<NoLiveSpeakerGuesses>();
        liveSpeakers_ = ownLiveSpeakers_.get();
    }
    speechAnalyzer_ = services_.speechAnalyzer;
    if (!speechAnalyzer_) {
        ownSpeechAnalyzer_ = std::make_unique<AppleSpeechModel>();
        speechAnalyzer_ = ownSpeechAnalyzer_.get();
    }
}

// A given meeting decides its own language; without one, the device setting applies.
std::string AppModel::liveTranscriptLocale(const std::optional<UUID>& meetingID) const {
    const TranscriptionLanguage language =
        meetingID ? transcriptionLanguage(*meetingID) : services_.store.settings().get().device.effectiveLanguage();
    return language.storageValue();
}

AudioArtifact::Source AppModel::liveSpeakerSource(const UUID& meetingID) const {
    // In a call on another device only the microphone hears the others.
    const Meeting* meeting = services_.store.meeting(meetingID);
    return meeting && meeting->captureMode == MeetingCaptureMode::otherDevice ? AudioArtifact::Source::microphone
                                                                                : AudioArtifact::Source::system;
}

// Order matters: both sessions begin before their routers are fetched for the tap, and the speaker
// guesses are handed a transcript that has already begun. The capture's start time becomes the
// session's zero point, which pinLiveMoment later adds row offsets to.
void AppModel::startLiveTranscript(AudioCapture& capture, const UUID& meetingID) {
    if (!liveTranscript_->makesEngine("auto")) return;
    const Timestamp sessionStartedAt = capture.snapshot().startedAt;
    const std::string locale = liveTranscriptLocale(meetingID);
    const Meeting* meeting = services_.store.meeting(meetingID);
    liveTranscript_->begin(sessionStartedAt, locale, meeting ? meeting->captureMode : MeetingCaptureMode::macCall);
    liveSpeakers_->begin(liveSpeakerSource(meetingID), *liveTranscript_);
    // Runs on the capture's queue for every buffer: it only hands the buffer on, transcript
    // first; a router that is gone is skipped.
    capture.setLiveAudioTap([transcript = std::weak_ptr<LiveAudioReceiver>(liveTranscript_->router()),
                             speakers = std::weak_ptr<LiveAudioReceiver>(liveSpeakers_->router())](
                                const CaptureBuffer& buffer, const AudioArtifact::Source& source, double start,
                                double duration) {
        // The tap holds weak pointers, so it doesn't keep a receiver alive between buffers; the
        // lock keeps it alive for the length of this call.
        if (const std::shared_ptr<LiveAudioReceiver> router = transcript.lock()) {
            router->receive(buffer, source, start, duration);
        }
        if (const std::shared_ptr<LiveAudioReceiver> router = speakers.lock()) {
            router->receive(buffer, source, start, duration);
        }
    });
}

// Removes the tap before stopping the receivers, so the capture has nowhere to send further
// buffers. The transcript's stop is spawned, and the caller doesn't wait for it.
void AppModel::stopLiveTranscript(AudioCapture& capture) {
    capture.setLiveAudioTap({});
    liveSpeakers_->stop();
    // Taken now: a session begun meanwhile by the next recording is not stopped by this one.
    const std::int64_t session = liveTranscript_->session();
    tasks_.spawn(liveTranscript_->stop(session));
}

// Turns a row's offset into a point in time: a session start of 1000 and a row start of 95 give
// 1095. Without a session or a stored meeting nothing is pinned.
void AppModel::pinLiveMoment(const LiveTranscriptRow& row, const UUID& meetingID) {
    const std::optional<Timestamp> sessionStartedAt = liveTranscript_->sessionStartedAt();
    if (!sessionStartedAt || !services_.store.meeting(meetingID)) return;
    const Timestamp moment = *sessionStartedAt + row.start;
    // Only passage rows pass on their source; a moment from another kind of row is marked without
    // one.
    const std::optional<AudioArtifact::Source> source =
        row.kind == LiveTranscriptRow::Kind::passage ? row.source : std::nullopt;
    const Timestamp now = services_.loop.clock().now();
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { MeetingMoments::addMomentMarker(meeting, moment, source, now); },
        MeetingStore::SaveTiming::immediate);
}

void AppModel::downloadLiveTranscriptModel() {
    speechAnalyzer_->prepare(liveTranscriptLocale(activeID.get()));
    // The state is read once, right after prepare returns; live transcription is enabled only if
    // it is ready at that point.
    if (speechAnalyzer_->state.get().kind == AppleSpeechModelState::Kind::ready) liveTranscript_->setEnabled(true);
}

// The mode is saved to the meeting first, because liveSpeakerSource reads it back from the store.
// Switching to otherDevice, for example, then moves the speaker guesses to the microphone; with
// the old value still stored they would stay on the old source.
void AppModel::changeLiveCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) {
    if (!activeID.get()) refreshAudioRoute();
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.captureMode = mode; }, MeetingStore::SaveTiming::immediate);
    setupCaptureMode.set(mode);
    rememberCurrentRecordingChoice(mode);
    // For a meeting that isn't being recorded, the saved mode is enough and the running session is
    // left alone. With no active recording the comparison is also unequal, so this returns.
    if (activeID.get() != meetingID) return;
    liveTranscript_->setCaptureMode(mode);
    liveSpeakers_->switchSource(liveSpeakerSource(meetingID));
}

}  // namespace nolt
