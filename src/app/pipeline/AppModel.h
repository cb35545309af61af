// The app's one coordinator: it runs each meeting's life. A start request records at once or
// parks the meeting behind the recording setup; a start creates and starts the capture, saves
// every closed segment into the meeting at once and watches the capture's health every second;
// pause and resume act on the running capture; a stop saves the run, fingerprints the audio and
// processes the meeting: each saved recording measured for silence and transcribed, then the
// notes written by the chosen writer, with the writer fallback question when it fails. It also
// says whether work runs that a quit must not cut off, and stops a recording for a quit.
//
// Every operation is a Task on the main loop that suspends at its service calls and resumes
// there, reads the meeting again by id after each suspension, and changes it through the
// store's modify(). One recording at a time passes through startingID, activeID and stoppingID;
// one meeting at a time is processed (busyID); a refusal because other work runs is silent.
// Whether other work runs is asked of activity() (AppActivity), where each busy question of
// the app is written once.
// Questions to the person (the writer fallback, the budget) are awaited Question<T> requests of
// the prompt center, made through the person prompts link (PromptCenterPrompts unless a test
// sets others).
//
// The per-meeting actions around that road: title suggestions for handed-off recordings.
// Questions about one meeting, model comparison and Find speakers are services of their own
// areas; they take the model's askingID and speakerAnalysisID while they run, which the quit and
// the views read with the model's other slots. The marks on transcript passages are a speech
// service the model holds for the feedback window (passageIssues), with none of their logic. A
// recording's live side is the live area's (LiveRecording), which the recording starts and stops
// with its capture, and whose panel pins moments and changes the recording choice through the
// model (LiveRecordingActions); the imports a quit waits for are the import center's (imports),
// whose automatic processing the model runs (ImportProcessor).
//
// The operations live in files by group: AppModel.cpp (construction, route and receipt, the
// recording choice, the live panel's choices), AppModelSetup.cpp (the recording setup and the
// audio check it runs), AppModelRecording.cpp (start, health watch, stop, pause and resume),
// AppModelProcessing.cpp (processing and transcription), AppModelWriting.cpp (note writing,
// writer fallback, completion, usage), AppModelFingerprints.cpp, AppModelQuit.cpp (update
// activity and quitting), AppModelTitles.cpp.
//
// Threads: the main loop's thread only. Everything in Services must outlive the model;
// destroying the model destroys its suspended tasks without resuming them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ai/MeetingAIService.h"
#include "app/ai/WriterFallback.h"
#include "app/base/AlertSink.h"
#include "app/base/FilePanelRequest.h"
#include "app/base/Link.h"
#include "app/base/PromptCenter.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/capture/AudioCapture.h"
#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/AudioRouteSnapshot.h"
#include "app/importcenter/ImportCenter.h"
#include "app/importcenter/ImportProcessor.h"
#include "app/live/LiveRecording.h"
#include "app/live/LiveRecordingActions.h"
#include "app/people/PeopleStore.h"
#include "app/pipeline/AppPlaceOpener.h"
#include "app/pipeline/AppActivity.h"
#include "app/pipeline/AudioCheck.h"
#include "app/pipeline/BackgroundWork.h"
#include "app/pipeline/BudgetApproval.h"
#include "app/pipeline/BudgetCheck.h"
#include "app/pipeline/ConsentAfterStop.h"
#include "app/pipeline/LazyService.h"
#include "app/pipeline/LocalWriterFacts.h"
#include "app/pipeline/MachineFacts.h"
#include "app/pipeline/NotesGroundingReview.h"
#include "app/pipeline/NotesReadyListener.h"
#include "app/pipeline/PersonPrompts.h"
#include "app/pipeline/ProcessingError.h"
#include "app/pipeline/PromptCenterPrompts.h"
#include "app/pipeline/RecordingChoice.h"
#include "app/pipeline/RecordingListener.h"
#include "app/pipeline/RecordingTitleRequest.h"
#include "app/pipeline/RetentionAfterNotes.h"
#include "app/pipeline/UpdateWork.h"
#include "app/pipeline/UsageCounter.h"
#include "app/pipeline/UsageMetricEvent.h"
#include "app/speech/MeetingWork.h"
#include "app/speech/SystemSpeechModel.h"
#include "app/speech/PassageIssues.h"
#include "app/store/LibraryBusyGate.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/capture/AudioFileOpener.h"
#include "core/capture/CaptureHealth.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "platform/audio/AudioPlayerMaker.h"
#include "platform/audio/AudioSystem.h"
#include "platform/defaults/Defaults.h"
#include "platform/session/SleepWatch.h"

namespace nolt {

class RecorderCloudCenter;
class RecorderDevicesCenter;

// Why a recording is stopped.
enum class RecordingStopIntent { keep, removeOthers, discard };
std::string_view storedText(RecordingStopIntent intent);

class AppModel final : public UpdateWork,
                       public ImportProcessor,
                       public MeetingWork,
                       public AlertSink,
                       public LiveRecordingActions {
public:
    // What a recording's capture is made for.
    struct CaptureRequest {
        std::filesystem::path directory;
        UUID meetingID;
        std::string deviceID;
        CapturePlan plan;
    };
    using CaptureFactory = std::function<std::shared_ptr<AudioCapture>(const CaptureRequest&)>;

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        MeetingAIService& ai;
        // Blocking work: the capture's start and stop, level measurement, hashing.
        ThreadPool& workers;
        FileSystem& files;
        AudioFileOpener& audio;
        AudioSystem& audioSystem;
        // The recording choice and setup flags.
        Defaults& recordingDefaults;
        // The standard defaults: the audio-check receipt.
        Defaults& defaults;
        PromptCenter& prompts;
        DiagnosticLog& log;
        // The problems marked on transcript passages, and the context of the last one that the
        // feedback window reads.
        PassageIssues& passageIssues;
        // The recording files brought in, whose imports a quit waits for.
        ImportCenter& imports;
        CaptureFactory makeCapture;
        // The SHA-256 of this build's executable; none when it could not be read, or until
        // setExecutableFingerprint gives it.
        std::optional<std::string> executableFingerprint;
        // This machine's facts, asked without prompting anyone.
        MachineFacts& machine;
        // What the writer fallback may offer, and the built-in writer models' names.
        LocalWriterFacts& localWriters;
        std::set<std::string> vettedOllamaTags;

        // The live side of each recording, started and stopped with its capture.
        LiveRecording& live;
        // The speech analyzer's model state the live panel shows; without it the model keeps
        // its own.
        SystemSpeechModel* speechAnalyzer = nullptr;
        // The audio check: where its private test folders go, and the player of its test tracks.
        std::filesystem::path checkFolder;
        AudioPlayerMaker& checkPlayers;
    };

    explicit AppModel(Services services);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    MeetingStore& store() { return services_.store; }
    // The library's people profiles, made (and loaded) on first use and loaded again whenever
    // the store reloads the whole library, as after a restore.
    PeopleStore& people();
    PassageIssues& passageIssues() { return services_.passageIssues; }
    // The transcriptions and writing requests of every feature (a passage's retry too).
    MeetingAIService& ai() { return services_.ai; }

    // --- Published state ----------------------------------------------------------------

    Published<std::optional<UUID>> activeID;
    Published<std::optional<UUID>> startingID;
    Published<std::optional<UUID>> stoppingID;
    Published<std::optional<UUID>> busyID;
    // The meeting whose failed note writer waits for the person's answer to the fallback
    // question; busyID stays on it meanwhile, but nothing is being written.
    Published<std::optional<UUID>> writerQuestionID;
    // Taken by a question about one meeting and by Find speakers while they run.
    Published<std::optional<UUID>> askingID;
    Published<std::optional<UUID>> speakerAnalysisID;
    Published<std::set<UUID>> indexingAttachmentIDs;
    // The seven activity flags above (activeID, startingID, stoppingID, busyID, askingID,
    // speakerAnalysisID, diagnosticRunning) as they stand: every busy question is asked of this.
    AppActivity activity() const;
    // Tells `changed` of every change of the seven flags.
    void observeActivity(Subscriptions& into, const std::function<void()>& changed) const;
    Published<std::optional<UUID>> pendingRecordingID;

    Published<std::optional<CaptureHealth>> captureHealth;
    Published<bool> recordingPaused{false};
    Published<bool> diagnosticRunning{false};
    Published<AudioRouteSnapshot> audioRoute;
    // The inputs the sound server offers, read with the route.
    Published<std::vector<AudioDevice>> audioInputs;
    Published<std::optional<AudioCheckReceipt>> audioCheckReceipt;
    Published<std::optional<std::string>> recordingRouteWarning;

    Published<bool> showingRecordingSetup{false};
    Published<bool> rememberRecordingChoice{true};
    Published<MeetingCaptureMode> setupCaptureMode{MeetingCaptureMode::thisComputer};
    Published<std::optional<std::string>> recordingSetupError;
    Published<std::optional<std::string>> recordingSetupNotice;

    // The one alert the main window shows.
    Published<std::optional<std::string>> alert;
    void showAlert(std::string text) override { alert.set(std::move(text)); }

    // --- How the pipeline reaches the person: the model's own asks through the prompt center
    // (set as the model is made); a test sets its own.
    Link<PersonPrompts> personPrompts{PersonPrompts::standIn()};

    // --- Links to the services that run beside the pipeline; each holds its stand-in until set

    // Who hears whether a recording is in progress (the running marker); the stand-in tells no one.
    Link<RecordingListener> recordingListener{RecordingListener::standIn()};
    // Consent actions after a stop: the discarded run's files, the other side's audio.
    Link<ConsentAfterStop> consentAfterStop{ConsentAfterStop::standIn()};
    // After notes are stored: what follows them (the person's script); the stand-in does nothing.
    Link<NotesReadyListener> notesReady{NotesReadyListener::standIn()};
    // After notes are stored: audio retention after processing; the stand-in keeps every file.
    Link<RetentionAfterNotes> retentionAfterNotes{RetentionAfterNotes::standIn()};
    // The grounding review of generated notes against rough notes and transcript; the stand-in
    // keeps the notes as written.
    Link<NotesGroundingReview> notesReview{NotesGroundingReview::standIn()};
    // The monthly budget check of a paid call; the stand-in lets every call go ahead.
    Link<BudgetCheck> budgetCheck{BudgetCheck::standIn()};
    // Where usage events are counted. Reset when the usage counts go (the shell's services'
    // teardown, while the model lives on); what happens after that is not counted.
    Link<UsageCounter> usageCounter{UsageCounter::standIn()};
    // Opens the place an alert names (Settings on one of its tabs). Unwired where the app has no
    // Settings window; then no alert offers it.
    Link<AppPlaceOpener> places{AppPlaceOpener::standIn()};

    // Services made on first use that a quit waits for.
    LazyService<BackgroundWork> libraryAsk;
    // The import center, whose imports a quit waits for too.
    ImportCenter& imports;
    // The paired recorders and the local handoff, made when the window first asks for them.
    LazyService<RecorderDevicesCenter> recorderDevices;
    // The cloud handoff through the synced folder, made when the window first asks for it.
    LazyService<RecorderCloudCenter> recorderCloud;

    // --- Start request and recording choice ------------------------------------------------

    void requestStart(const UUID& meetingID);
    // The meeting a start was asked for and not yet settled: recording, starting, about to start
    // (asked in this turn of the loop), or waiting for the recording setup. A second request
    // joins it instead of making another meeting.
    std::optional<UUID> startUnderWay() const;
    // The same but for a meeting waiting for the recording setup, which records nothing yet.
    std::optional<UUID> recordingUnderWay() const;
    void refreshAudioRoute();
    // This build's fingerprint once it is known (the app reads it off the main thread after
    // launch); the remembered audio check counts from then on.
    void setExecutableFingerprint(std::optional<std::string> fingerprint);
    // None until setExecutableFingerprint gives it.
    const std::optional<std::string>& executableFingerprint() const { return services_.executableFingerprint; }
    ResolvedSystemAudioEngine systemAudioEngine() const;
    CapturePlan capturePlan() const;
    std::optional<RecordingChoice> recordingChoice(MeetingCaptureMode mode) const;
    void rememberCurrentRecordingChoice(MeetingCaptureMode mode);
    void changeRememberRecordingChoice(bool remember, const UUID& meetingID) override;
    TranscriptionLanguage transcriptionLanguage(const UUID& meetingID) const;
    bool refuseWhileLibraryBusy(LibraryBusyAction action);

    // --- Recording setup and the audio check -------------------------------------------------

    // Leaves the setup: marks it seen, remembers the choice when asked, closes the sheet and,
    // when asked and a meeting waits, starts its recording in a task of its own.
    void finishRecordingSetup(bool startPending, bool rememberChoice);
    // The capture mode of the setup, and of the meeting waiting behind it.
    void changeSetupCaptureMode(MeetingCaptureMode mode);
    // Makes the input `id` the sound server's default, which Nolt records; refused while a
    // check listens (it would fail it) or a recording starts. A refusal by the server becomes
    // recordingSetupError. The route is read again either way.
    Task<void> chooseAudioInput(std::string id);
    // The audio check (refused while a recording or a meeting's job runs); a passed
    // check's receipt becomes audioCheckReceipt, a failed one clears it.
    Task<void> runCaptureDiagnostic();
    // Ends a running check at the end of its current second.
    void stopCaptureDiagnostic() { audioCheck_.requestStop = true; }
    void discardCaptureDiagnostic() { audioCheck_.discard(); }
    void playDiagnosticTrack(const AudioArtifact::Source& source) { audioCheck_.playTrack(source); }
    // The check's countdown, report, error, playback and live health.
    const AudioCheck& audioCheck() const { return audioCheck_; }
    // At quit: no test recording of the audio check outlives the app.
    void removeAudioCheckRecordings() { audioCheck_.removeRecordings(); }

    // --- Recording ---------------------------------------------------------------------------

    Task<void> start(UUID meetingID);
    Task<void> stop(RecordingStopIntent intent, bool processAfterwards);
    void pauseRecording();
    void resumeRecording();
    // The capture of the recording in progress (null when none).
    AudioCapture* capture() const { return capture_.get(); }
    // From now on, each time `watch` tells that the computer has woken, the recording in
    // progress rebuilds its capture sources. Replaces an earlier watch.
    void watchSleep(SleepWatch& watch);

    // --- Processing --------------------------------------------------------------------------

    Task<void> process(UUID id, bool transcribeAudio, std::optional<UUID> retryQuietArtifactID, bool localOnly);
    // The import center's automatic processing, which starts only while the model is idle and
    // stays on this computer.
    bool idleForImports() const override;
    Task<void> processImported(UUID meetingID) override { return process(meetingID, true, std::nullopt, true); }
    Task<void> retryTranscription(AudioArtifact artifact, UUID meetingID);
    // Stores the usage record of one request in the meeting at once, priced for the providers
    // that charge; the other AI features of a meeting record theirs here too.
    void recordUsage(const AIUsageRecord::Kind& kind, const ModelChoice& choice, const UUID& meetingID,
                     const PriceProfile& price, std::optional<double> audioSeconds,
                     std::optional<std::int64_t> inputTokens, std::optional<std::int64_t> outputTokens);

    // --- Fingerprints, activity, quitting ----------------------------------------------------

    Task<void> fingerprintAudio(UUID meetingID);
    Task<void> fingerprintAllAudio();
    UpdateActivity updateActivity() const override;
    // Writes what waits to be saved in the library, before an update may replace this copy.
    void flushPendingSaves() override;
    // Whether a recording starts, runs, or is being stopped and saved, or the audio check
    // listens: what a quit stops and waits for. The processing that follows a stop is not
    // part of it.
    bool capturingOrChecking() const {
        return activity().recordingRuns() || savingStoppedRecording_ || diagnosticRunning.get();
    }
    bool meetingWorkRuns() const override { return activity().meetingWorkRuns(); }
    bool meetingWorkHolds(const UUID& meetingID) const override { return activity().meetingWorkHolds(meetingID); }
    Task<void> stopForQuit();

    // The health watch's period and a quit's polling period, in seconds.
    static constexpr double healthInterval = 1;
    static constexpr double quitPollInterval = 0.05;
    // A recording quieter than this is not sent to a transcriber.
    static constexpr double quietLevel = 0.002;

    static constexpr std::string_view routeChangedAtStart =
        "Audio input or output changed while recording started. Check both track levels and play them after the "
        "call.";
    static constexpr std::string_view routeChangedDuringRecording =
        "Audio input or output changed during this recording. Nolt is still saving both tracks; check their levels "
        "now and play them after the call.";
    static constexpr std::string_view noAudioCaptured =
        "No audio was captured. Check your system's recording settings and try again.";
    static constexpr std::string_view transcriptionKeyMissing =
        "Audio was saved. Add a transcription API key, or paste a transcript and use Enhance.";
    static constexpr std::string_view nothingToWrite = "Add rough notes or audio before generating notes.";

    // --- The live panel's recording choices ------------------------------------------------

    // Saves the meeting's capture mode as the setup's and the remembered choice; the recording
    // of that meeting, when it runs, switches its live side.
    void changeLiveCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) override;
    void pinLiveMoment(const LiveTranscriptRow& row, const UUID& meetingID) override {
        services_.live.pinMoment(row, meetingID);
    }
    SystemSpeechModel& speechAnalyzer() { return *speechAnalyzer_; }

    // --- Recording title suggestion ----------------------------------------------------------

    // Stores a subject the local writer suggests for a handed-off recording; true when it wrote
    // the meeting's suggestion.
    Task<bool> suggestRecordingTitle(UUID meetingID, ModelChoice choice);
    // The person's "Suggest a subject".
    Task<void> requestRecordingTitle(UUID meetingID) { return titleRequest_.request(meetingID); }

private:
    // One phase of a processing run, for its failure path.
    enum class Phase { transcription, writing };
    struct WritingInput {
        // The stored meeting as processing found it (the store's own copy, which no edit changes).
        std::shared_ptr<const Meeting> snapshot;
        std::string materials;
        std::shared_ptr<BudgetApproval> approval;
        std::string startingNotes;
        bool localOnly = false;
    };
    struct WrittenNotes {
        AIResult answer;
        ModelChoice used;
    };
    // What one recording's transcription ended with.
    enum class Transcribed { next, meetingGone };

    void setCapture(std::shared_ptr<AudioCapture> capture);
    void observeActiveID();
    // Every usage event goes through here, so none is counted once the usage counter is reset.
    void countUsage(const UsageMetricEvent& event);
    AudioRouteSnapshot currentRoute() const;
    std::optional<AudioCheckReceipt> recallReceipt(const AudioRoute& route) const;
    void markChoiceForReview();
    void forgetAudioCheck();
    void installSegmentHandler(AudioCapture& capture, const UUID& meetingID);
    void failStart(const UUID& meetingID, const CaptureStartError& error);
    Task<void> watchCaptureHealth(std::uint64_t generation);
    Task<void> finishStop(UUID meetingID, RecordingStopIntent intent, bool processAfterwards,
                          std::shared_ptr<AudioCapture> capture);
    void endStop();

    AudioCheck::Services audioCheckServices();
    // The language of the live transcript: the meeting's, else this machine's default.
    std::string liveTranscriptLocale(const std::optional<UUID>& meetingID) const;

    Task<std::expected<Transcribed, ProcessingError>> transcribeRecording(UUID meetingID, AudioArtifact artifact,
                                                                          std::optional<UUID> retryQuietArtifactID,
                                                                          bool localOnly,
                                                                          std::shared_ptr<BudgetApproval> approval);
    Task<std::optional<double>> audioSeconds(AudioArtifact artifact, std::filesystem::path file);
    Task<void> write(UUID id, WritingInput input);
    Task<std::expected<AIResult, ProcessingError>> attemptWriter(ModelChoice choice, bool localOnly,
                                                                 std::shared_ptr<const Meeting> snapshot,
                                                                 std::string materials);
    Task<std::expected<WrittenNotes, ProcessingError>> writeWithFallback(std::shared_ptr<const Meeting> snapshot,
                                                                         std::string materials);
    void fail(const UUID& id, Phase phase, const ProcessingError& error);
    // `text` as it may be said of meeting `id` now: what waits to be written is written first,
    // and a text claiming the work is saved loses that claim while the meeting is not.
    std::string savedWorkText(const UUID& id, std::string_view text);
    // The usage record of one request, priced for the providers that charge.
    AIUsageRecord usageRecord(const AIUsageRecord::Kind& kind, const ModelChoice& choice, const PriceProfile& price,
                              std::optional<double> audioSeconds, std::optional<std::int64_t> inputTokens,
                              std::optional<std::int64_t> outputTokens) const;
    // Makes `change` to the stored meeting on the pool (a long meeting takes milliseconds to
    // copy and change) and gives the store the result, saved at once, when nothing changed the
    // meeting meanwhile; else makes the change again here. False when the meeting is gone.
    Task<bool> modifyOnPool(UUID id, std::function<void(Meeting&)> change);
    // Sets the meeting's state and error text and saves it at once.
    void markState(const UUID& id, Meeting::State state, std::optional<std::string> error);

    Services services_;
    PromptCenterPrompts ownPrompts_;
    LibraryBusyGate busyGate_;
    std::shared_ptr<AudioCapture> capture_;
    std::optional<AudioRouteSnapshot> recordingRoute_;
    bool savingStoppedRecording_ = false;
    // Set by requestStart until its start runs, so that a request in the same turn sees it.
    std::optional<UUID> startRequested_;
    // Counts health watches, so that a stopped one ends at its next wake.
    std::uint64_t healthGeneration_ = 0;
    std::optional<CaptureHealth::WarningKind> lastLoggedWarning_;
    // Weakly held by the capture's segment handler, which calls from another thread, and by the
    // hooks and progress reports that other services hold.
    std::shared_ptr<AppModel*> alive_;
    Subscriptions subscriptions_;
    SleepWatch::Observation sleepObservation_;
    std::unique_ptr<PeopleStore> people_;

    // The speech analyzer in use, and the one made when none was given.
    std::unique_ptr<SystemSpeechModel> ownSpeechAnalyzer_;
    SystemSpeechModel* speechAnalyzer_ = nullptr;

    RecordingTitleRequest titleRequest_;
    AudioCheck audioCheck_;

    TaskScope tasks_;
};

}  // namespace nolt
