// Recording: the start, the health watch, the stop, pause and resume, and the rebuild of the
// sources after the computer wakes.
#include "app/pipeline/AppModel.h"

#include "app/pipeline/CaptureDiagnostics.h"
#include "core/async/Awaitables.h"
#include "core/capture/CaptureRecovery.h"
#include "core/capture/CaptureRunSummaries.h"

namespace nolt {

// How the health events name a warning.
static std::string_view storedText(CaptureHealth::WarningKind kind) { return CaptureHealth::text(kind); }

namespace {

// keep leaves the switch and shares the final return, so the function has a value on every path.
DiagnosticValue intentValue(RecordingStopIntent intent) {
    switch (intent) {
        case RecordingStopIntent::removeOthers: return DiagnosticValue::token("removeOthers");
        case RecordingStopIntent::discard: return DiagnosticValue::token("discard");
        case RecordingStopIntent::keep: break;
    }
    return DiagnosticValue::token("keep");
}

// Measures the time since the start at the moment of the snapshot, or at now when the snapshot
// carries no time: a start at 100 and a snapshot at 160 give 60 seconds.
DiagnosticFields healthFields(const CaptureHealth& health, Timestamp now) {
    const Timestamp at = health.snapshotAt.value_or(now);
    return {{DiagnosticField::sinceStartSeconds, DiagnosticValue::seconds(at - health.startedAt)},
            {DiagnosticField::micBuffers, DiagnosticValue::integer(health.microphoneBuffers)},
            {DiagnosticField::systemBuffers, DiagnosticValue::integer(health.systemBuffers)},
            {DiagnosticField::dropped, DiagnosticValue::integer(health.droppedBuffers)}};
}

}  // namespace

// The handler may fire after the model is gone, so it holds only a weak reference, and the device
// ID is copied in ahead of time to keep the store off the journal queue.
void AppModel::installSegmentHandler(AudioCapture& capture, const UUID& meetingID) {
    // Called on the capture's journal queue: it only copies the artifact and posts.
    capture.setSegmentSavedHandler([alive = std::weak_ptr<AppModel*>(alive_), loop = &services_.loop, meetingID,
                                    deviceID = services_.store.deviceID()](const AudioArtifact& saved) {
        AudioArtifact artifact = saved;
        artifact.capturedByDeviceID = deviceID;
        loop->post([alive, meetingID, artifact = std::move(artifact)] {
            // Checked when the posted job runs and not when it is posted, because the model may
            // end in between.
            const std::shared_ptr<AppModel*> model = alive.lock();
            // Without a model the registration is simply dropped.
            if (!model) return;
            (*model)->services_.store.modify(
                meetingID, [&](Meeting& meeting) { CaptureRecovery::registerArtifacts({artifact}, meeting); },
                MeetingStore::SaveTiming::immediate);
        });
    });
}

// Only waking matters; the notice of going to sleep is ignored, and so is a wake while no capture
// is set.
void AppModel::watchSleep(SleepWatch& watch) {
    sleepObservation_ = watch.observe([this](bool sleeping) {
        // The sound server may have suspended or replaced the devices while the computer slept.
        if (!sleeping && capture_) capture_->woke();
    });
}

// Holds startingID from before the first wait until the end, or until failStart clears it, so
// other work can see that a start is under way. The capture is built and started first; only after
// it runs are the model's recording fields and the meeting's state set.
Task<void> AppModel::start(UUID meetingID) {
    // A standing request for this meeting is used up here, even when one of the tests below turns
    // the start away.
    if (startRequested_ == meetingID) startRequested_.reset();
    if (activity().busyForNewRecording()) co_return;
    if (!services_.store.meeting(meetingID)) co_return;
    if (refuseWhileLibraryBusy(LibraryBusyAction::startRecording)) co_return;
    startingID.set(meetingID);
    // Read before the capture starts, so that a device change during the wait shows up in the
    // comparison further down.
    const AudioRouteSnapshot startRoute = currentRoute();

    std::shared_ptr<AudioCapture> capture =
        services_.makeCapture({.directory = services_.store.repository().directory(meetingID),
                               .meetingID = meetingID,
                               .deviceID = services_.store.deviceID(),
                               .plan = capturePlan()});
    installSegmentHandler(*capture, meetingID);
    // The capture's start waits for its sources: never on the main thread. Bound before it is
    // awaited: g++ 12 moves a lambda with captures bitwise inside a co_await expression. The job
    // lets its reference go before it reports back, so that the last one goes on the main
    // thread, where the capture's timers are.
    auto startCapture = [capture]() mutable { return std::shared_ptr<AudioCapture>(std::move(capture))->start(); };
    const std::expected<void, CaptureStartError> started = co_await runOn(services_.workers, std::move(startCapture));
    if (!started) {
        failStart(meetingID, started.error());
        co_return;
    }

    CaptureDiagnostics::started(services_.log, services_.store.settings().get().device.transcription.provider(),
                                CaptureDiagnostics::freeBytes(services_.store.repository().directory(meetingID)));
    recordingSetupError.set(std::nullopt);
    // Looked up again after the wait, and it may be null by now, so the pointer is tested before
    // use.
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (meeting && meeting->captureMode == MeetingCaptureMode::thisComputer && capture->fallback()) {
        markChoiceForReview();
        forgetAudioCheck();
    }
    setCapture(capture);
    activeID.set(meetingID);
    captureHealth.set(capture->snapshot());
    // The route from before the start stays the reference, so the watcher compares each later
    // route with it and not with the one reached during the start.
    recordingRoute_ = startRoute;
    const AudioRouteSnapshot route = currentRoute();
    audioRoute.set(route);
    recordingRouteWarning.set(
        startRoute.identity() != route.identity() ? std::optional<std::string>(routeChangedAtStart) : std::nullopt);
    services_.live.start(*capture, meetingID, liveTranscriptLocale(meetingID));
    // A healthy first look then logs nothing, since no warning equals no warning, while a first
    // warning is logged even if the last recording ended with the same one.
    lastLoggedWarning_.reset();
    // Raising the number retires any watcher left from an earlier recording before the new one
    // begins.
    tasks_.spawn(watchCaptureHealth(++healthGeneration_));
    const Timestamp now = services_.loop.clock().now();
    services_.store.modify(
        meetingID,
        [&](Meeting& stored) {
            // A meeting that is recorded again keeps its first start time, but loses its end time
            // and any earlier error.
            if (!stored.startedAt) stored.startedAt = now;
            stored.endedAt.reset();
            stored.state = Meeting::State::recording;
            stored.error.reset();
        },
        MeetingStore::SaveTiming::immediate);
    // Cleared last, with activeID already set. stopForQuit waits for startingID to clear and then
    // looks at activeID, so in the other order a quit could miss the running capture.
    startingID.set(std::nullopt);
}

// Leads the person back to the setup for the same meeting: the error text, the capture mode and
// the pending ID are set before the setup is shown. If the meeting is gone, the mode falls back to
// thisComputer. startingID is released last.
void AppModel::failStart(const UUID& meetingID, const CaptureStartError& error) {
    services_.log.log(DiagnosticCategory::capture, "recording.startFailed", DiagnosticLevel::error,
                      diagnosticFields(error));
    markChoiceForReview();
    const Meeting* meeting = services_.store.meeting(meetingID);
    setupCaptureMode.set(meeting ? meeting->captureMode : MeetingCaptureMode::thisComputer);
    recordingSetupError.set("Recording could not start: " + describe(error));
    forgetAudioCheck();
    pendingRecordingID.set(meetingID);
    showingRecordingSetup.set(true);
    startingID.set(std::nullopt);
}

// Runs until it is cancelled, the capture is gone, its number is out of date or the stream fails.
// The number is needed beside the capture test: a watcher asleep through a stop and a new start
// wakes to find a capture, but its 4 no longer matches the current 6.
Task<void> AppModel::watchCaptureHealth(std::uint64_t generation) {
    for (;;) {
        co_await sleepFor(healthInterval, MainLoop::Precision::precise);
        const bool stopped = co_await cancelled();
        if (stopped || generation != healthGeneration_ || !capture_) co_return;

        const CaptureHealth health = capture_->snapshot();
        captureHealth.set(health);
        const AudioRouteSnapshot route = currentRoute();
        // Going back to the first route does not clear the warning here; stop and the next start
        // reset it.
        if (recordingRoute_ && recordingRoute_->identity() != route.identity()) {
            recordingRouteWarning.set(std::string(routeChangedDuringRecording));
        }
        audioRoute.set(route);

        const std::optional<CaptureHealth::WarningKind> kind = health.warningKind();
        // Logs changes only: looks of none, warning, warning, none give one "health.warning" and
        // one "health.ok".
        if (kind != lastLoggedWarning_) {
            DiagnosticFields fields = healthFields(health, services_.loop.clock().now());
            if (kind) {
                fields.set(DiagnosticField::kind, DiagnosticValue::name(*kind));
                services_.log.log(DiagnosticCategory::capture, "health.warning", DiagnosticLevel::warning, fields);
            } else {
                services_.log.log(DiagnosticCategory::capture, "health.ok", fields);
            }
            lastLoggedWarning_ = kind;
        }

        if (health.streamError) {
            markChoiceForReview();
            // A view into the local health copy, which stays alive until the alert text has been
            // built.
            std::string_view reason = *health.streamError;
            // The reason is a sentence of its own: its full stop would double the one after it.
            while (reason.ends_with('.')) reason.remove_suffix(1);
            alert.set("Recording stopped unexpectedly: " + std::string(reason) +
                      ". Saved segments are being finalized.");
            // Started as a task of its own, so the watcher ends at once and does not stay
            // suspended through the stop and the transcription that follows.
            tasks_.spawn(stop(RecordingStopIntent::keep, true));
            co_return;
        }
    }
}

// Everything up to the first co_await happens in one go: the stop is claimed, the watcher retired
// and the live fields cleared, so a second call finds no activeID and returns. finishStop then
// does the slow part, and endStop runs whichever way it returned.
Task<void> AppModel::stop(RecordingStopIntent intent, bool processAfterwards) {
    if (!activeID.get() || !capture_ || stoppingID.get()) co_return;
    const UUID meetingID = *activeID.get();
    stoppingID.set(meetingID);
    // stopForQuit waits while this is set, so a quit does not cut off the saving of the recording.
    savingStoppedRecording_ = true;
    ++healthGeneration_;
    activeID.set(std::nullopt);
    // Taken before the member is cleared, so the capture stays alive for finishStop.
    std::shared_ptr<AudioCapture> capture = capture_;
    setCapture(nullptr);
    captureHealth.set(std::nullopt);
    recordingPaused.set(false);
    recordingRoute_.reset();
    recordingRouteWarning.set(std::nullopt);
    co_await finishStop(meetingID, intent, processAfterwards, std::move(capture));
    endStop();
}

// finishStop lowers savingStoppedRecording_ only after a kept recording has been saved; its early
// returns leave it set, so it is cleared here for those paths.
void AppModel::endStop() {
    savingStoppedRecording_ = false;
    stoppingID.set(std::nullopt);
}

// Stops the capture, summarises the run and then splits by intent: a discard hands the files over
// and ends, the other intents save the meeting first. Transcription follows only if asked for, and
// only with audio and any key the provider needs.
Task<void> AppModel::finishStop(UUID meetingID, RecordingStopIntent intent, bool processAfterwards,
                                std::shared_ptr<AudioCapture> capture) {
    // Asked before the first wait. A meeting that leaves the store later is caught by the result
    // of the modify call below.
    const bool meetingWasGone = services_.store.meeting(meetingID) == nullptr;
    // The capture is stopped even when its meeting has left the store, so that no source keeps
    // recording into files nobody owns; those files stay in the folder for launch recovery.
    auto stopCapture = [capture]() mutable { return std::shared_ptr<AudioCapture>(std::move(capture))->stop(); };
    std::vector<AudioArtifact> artifacts = co_await runOn(services_.workers, std::move(stopCapture));
    services_.live.stop(*capture);
    if (meetingWasGone) {
        services_.log.log(
            DiagnosticCategory::capture, "recording.stoppedWithoutMeeting", DiagnosticLevel::warning,
            {{DiagnosticField::segments, DiagnosticValue::integer(static_cast<std::int64_t>(artifacts.size()))}});
        co_return;
    }
    for (AudioArtifact& artifact : artifacts) artifact.capturedByDeviceID = services_.store.deviceID();

    // Taken after the stop, so the summary and the warning test describe the finished run.
    const CaptureHealth health = capture->snapshot();
    const Timestamp endedAt = services_.loop.clock().now();
    const std::filesystem::path directory = services_.store.repository().directory(meetingID);
    // Captured by value because the summary is made on a worker, with access to the audio files.
    auto summarise = [health, artifacts, directory, endedAt, audio = &services_.audio] {
        return CaptureRunSummaries::summary(health, artifacts, directory, endedAt, *audio);
    };
    const CaptureRunSummary summary = co_await runOn(services_.workers, std::move(summarise));
    CaptureDiagnostics::stopped(services_.log, summary, intentValue(intent));

    // Leaves before the save below, so a discarded run adds no summary and does not set the
    // meeting ready from here.
    if (intent == RecordingStopIntent::discard) {
        consentAfterStop->finishDiscardedRecording(artifacts, meetingID, health.startedAt);
        co_return;
    }
    const std::optional<MeetingStore::Change> saved = services_.store.modify(
        meetingID,
        [&](Meeting& meeting) {
            CaptureRecovery::registerArtifacts(artifacts, meeting);
            meeting.captureRuns.push_back(summary);
            meeting.endedAt = endedAt;
            meeting.state = Meeting::State::ready;
        },
        MeetingStore::SaveTiming::immediate);
    // The meeting went away while the summary was made, so nothing is counted or processed.
    if (!saved) co_return;
    // The flag is true when no audio was kept or when the capture still had a warning at its end.
    countUsage(UsageMetricEvent::recordingFinished(artifacts.empty() || health.warningKind().has_value()));
    // Comes after the save, when the meeting already holds the recording's artifacts.
    if (intent == RecordingStopIntent::removeOthers) {
        consentAfterStop->removeOtherParticipants(meetingID);
    }
    // The recording is stored by now, so a quit need not wait for the fingerprints and the
    // transcription below.
    savingStoppedRecording_ = false;
    if (!processAfterwards) co_return;

    co_await fingerprintAudio(meetingID);
    // The check follows the save, so an empty recording still gets its end time and the ready
    // state, with an alert on top.
    if (artifacts.empty()) {
        alert.set(std::string(noAudioCaptured));
        co_return;
    }
    const AIProvider provider = services_.store.settings().get().device.transcription.provider();
    // The key is looked up only for providers that need one. Returning here leaves the meeting
    // ready with its audio saved, where going on into process could mark it failed.
    if (provider.requiresAPIKey()) {
        const bool hasKey = co_await services_.machine.hasAPIKey(provider);
        if (!hasKey) {
            alert.set(std::string(transcriptionKeyMissing));
            co_return;
        }
    }
    co_await process(meetingID, true, std::nullopt, false);
}

// Does nothing without an active recording, during a stop or when already paused. The capture
// stays in place and activeID stays set, so the recording still counts as running.
void AppModel::pauseRecording() {
    if (!capture_ || !activeID.get() || stoppingID.get() || recordingPaused.get()) return;
    capture_->pause();
    services_.live.setRecordingPaused(true);
    recordingPaused.set(true);
    // Published at once, so the shown health does not wait for the watcher's next look.
    captureHealth.set(capture_->snapshot());
}

// Mirrors the pause and needs one before it: without recordingPaused the call returns and the
// capture is not touched.
void AppModel::resumeRecording() {
    if (!capture_ || !activeID.get() || stoppingID.get() || !recordingPaused.get()) return;
    capture_->resume();
    services_.live.setRecordingPaused(false);
    recordingPaused.set(false);
    captureHealth.set(capture_->snapshot());
}

}  // namespace nolt
