// Find speakers: which recordings of a meeting are analysed, with which engine, and the run
// that stores one speaker analysis per recording as it finishes.
#include <algorithm>

#include "app/pipeline/AppModel.h"
#include "app/pipeline/SpeakerModelProgress.h"
#include "core/async/Awaitables.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

// How a failure names a recording: its label, else its track's name ("System").
std::string recordingName(const AudioArtifact& artifact) {
    // An empty label counts as no label, so the failure text does not begin with a blank name.
    if (artifact.label && !artifact.label->empty()) return *artifact.label;
    const std::string& source = artifact.source.rawValue;
    // Takes the first grapheme rather than the first byte, so an opening letter of several bytes
    // is not cut in two. The remainder is appended unchanged from the byte where that grapheme
    // ends.
    const std::string_view first = Graphemes::prefix(source, 1);
    return CaseMapping::uppercased(first) + source.substr(first.size());
}

// The number counts from zero and is shown from one: number 1 with count 3 reads "recording 2 of
// 3". A single recording gets no counter.
std::string separatingMessage(std::size_t number, std::size_t count) {
    if (count == 1) return "Separating voices on this computer\u2026";
    return "Separating voices on this computer: recording " + std::to_string(number + 1) + " of " + std::to_string(count) +
           "\u2026";
}

// The separator goes in once some text exists, so {"a", "b"} with "; " gives "a; b", and an empty
// list gives empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

// Returns copies in the meeting's own order, so the caller can keep them while the stored meeting
// changes. A recording qualifies only if the repository resolves a path for it and that file
// exists now.
std::vector<AudioArtifact> AppModel::speakerAnalysisCandidates(const Meeting& meeting) const {
    std::vector<AudioArtifact> candidates;
    for (const AudioArtifact& artifact : meeting.audio) {
        // In a call on this machine the microphone holds only the person's own voice, whose
        // passages are theirs already.
        if (artifact.source == AudioArtifact::Source::microphone &&
            meeting.captureMode != MeetingCaptureMode::otherDevice) {
            continue;
        }
        // Audio marked removed is never read again, even when deleting its file failed.
        if (artifact.isRemoved()) continue;
        const std::optional<std::filesystem::path> file = services_.store.repository().audioURL(meeting, artifact);
        if (file && services_.files.exists(*file)) candidates.push_back(artifact);
    }
    return candidates;
}

// The choice rests on the saved setting together with whether the nemotron3 model is already on
// disk, so the result can change between runs without the setting changing.
SpeakerEngine AppModel::speakerEngineForFindSpeakers() const {
    return engineFor(services_.store.settings().get().device.speakerEngine,
                     LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine::nemotron3));
}

// A request made while an earlier run is still held is dropped, not queued.
void AppModel::startSpeakerAnalysis(const UUID& meetingID) {
    if (!speakerAnalysisTasks_.empty()) return;
    speakerAnalysisTasks_.spawn(analyzeSpeakers(meetingID));
}

// Analyses the candidates one after another and stores each result before going on, so a stop or a
// later failure leaves the earlier results in place. A request made during a recording, other
// processing, another analysis or a running model job returns without a message.
Task<void> AppModel::analyzeSpeakers(UUID meetingID) {
    if (activeID.get() || startingID.get() || stoppingID.get() || busyID.get() || speakerAnalysisID.get() ||
        speakerModels_.running()) {
        co_return;
    }
    const Meeting* found = services_.store.meeting(meetingID);
    if (!found) co_return;
    // The copy stays usable across the waits below, whatever happens to the stored meeting in the
    // meantime. Edits go through the store by ID, not through this copy.
    const Meeting meeting = *found;
    const std::vector<AudioArtifact> candidates = speakerAnalysisCandidates(meeting);
    if (candidates.empty()) {
        // Explains an empty list. In a macCall meeting the microphone is skipped on purpose, so a
        // microphone track that is not marked removed gets its own message; other cases get the
        // general one.
        const bool microphoneOnly =
            meeting.captureMode == MeetingCaptureMode::macCall &&
            std::ranges::any_of(meeting.audio, [](const AudioArtifact& artifact) {
                return artifact.source == AudioArtifact::Source::microphone && !artifact.isRemoved();
            });
        speakerAnalysisError.set(std::string(microphoneOnly ? microphoneOnlySaved : noRecordingToAnalyze));
        speakerAnalysisErrorID.set(meetingID);
        co_return;
    }
    // Marks the run as active, which the guard at the top checks. Each return from here on goes
    // through finishSpeakerAnalysis; leaving without it would keep later runs out.
    speakerAnalysisID.set(meetingID);
    speakerAnalysisError.set(std::nullopt);
    speakerAnalysisErrorID.set(std::nullopt);

    const SpeakerEngine engine = speakerEngineForFindSpeakers();
    // Read before preparing, because preparing may put the model on disk. The earlier answer picks
    // the message here and later tells finishSpeakerAnalysis whether the models may have changed.
    const bool modelWasOnDisk = LocalSpeakerDiarizer::modelIsDownloaded(engine);
    speakerAnalysisProgress.set(SpeakerAnalysisProgress{
        .message = modelWasOnDisk ? SpeakerModelProgress::loadingMessage(engine)
                                  : SpeakerModelProgress::downloadingMessage(engine)});
    const std::expected<void, SpeakerDiarizationError> prepared = speakerDiarizer_.prepare(engine);
    const bool stoppedPreparing = co_await cancelled();
    if (stoppedPreparing || !prepared) {
        // A stop is not reported as a failure, whether it shows as cancellation of this task or as
        // the diarizer's own stopped error.
        if (!stoppedPreparing && prepared.error().kind != SpeakerDiarizationError::Kind::stopped) {
            speakerAnalysisError.set(SpeakerModelProgress::failureMessage(engine, prepared.error().message()));
            speakerAnalysisErrorID.set(meetingID);
        }
        finishSpeakerAnalysis(engine, modelWasOnDisk);
        co_return;
    }

    std::vector<std::string> failures;
    bool stopped = false;
    for (std::size_t number = 0; number < candidates.size(); ++number) {
        const bool stopNow = co_await cancelled();
        if (stopNow) {
            stopped = true;
            break;
        }
        const AudioArtifact& artifact = candidates[number];
        // The fraction counts recordings already finished: four recordings show 0, 0.25, 0.5 and
        // 0.75. It does not reach 1, since the progress is cleared at the end instead.
        speakerAnalysisProgress.set(SpeakerAnalysisProgress{
            .message = separatingMessage(number, candidates.size()),
            .fraction = static_cast<double>(number) / static_cast<double>(candidates.size())});
        // The dereference relies on speakerAnalysisCandidates having kept only recordings for
        // which audioURL gave a path.
        const std::filesystem::path file = *services_.store.repository().audioURL(meeting, artifact);
        std::expected<std::vector<SpeakerTurn>, SpeakerDiarizationError> turns =
            co_await speakerDiarizer_.diarize(file, engine);
        // Asked before the result is looked at, so turns that arrive after a stop are discarded
        // and an error caused by the stop is not listed as a failure.
        const bool stoppedDiarizing = co_await cancelled();
        if (stoppedDiarizing) {
            stopped = true;
            break;
        }
        if (!turns) {
            // One failed recording does not end the run. Segments count from zero, so segment 0 of
            // an unlabelled system track is reported as "System part 1: " and the reason.
            failures.push_back(recordingName(artifact) + " part " + std::to_string(artifact.segment + 1) + ": " +
                               turns.error().message());
            continue;
        }
        SpeakerAnalysis analysis{.audioArtifactID = artifact.id,
                                 .engine = std::string(storedText(engine)),
                                 .analyzedAt = services_.loop.clock().now(),
                                 .turns = std::move(*turns)};
        // Only this recording's analysis changes: edits made while the engine ran are kept.
        services_.store.modify(
            meetingID, [&](Meeting& stored) { MeetingSpeakers::replaceSpeakerAnalysis(stored, std::move(analysis)); },
            MeetingStore::SaveTiming::immediate);
        // The meeting can be deleted while the engine works. There is then nowhere to store
        // further results, so the run ends without an error message.
        if (!services_.store.meeting(meetingID)) {
            finishSpeakerAnalysis(engine, modelWasOnDisk);
            co_return;
        }
    }
    // A stop takes precedence: failures gathered before it are not shown, only that the analysis
    // was stopped.
    if (stopped) {
        speakerAnalysisError.set(std::string(speakerAnalysisStopped));
        speakerAnalysisErrorID.set(meetingID);
    } else if (!failures.empty()) {
        speakerAnalysisError.set("Could not analyze " + joined(failures, "; ") +
                                 ". Other recordings were saved. Play the affected file, then recheck.");
        speakerAnalysisErrorID.set(meetingID);
    }
    finishSpeakerAnalysis(engine, modelWasOnDisk);
}

// Ends a run by clearing its ID, which lets the next one pass the guard in analyzeSpeakers. The
// error fields are left alone, so a message set just before this call stays visible.
void AppModel::finishSpeakerAnalysis(SpeakerEngine engine, bool modelWasOnDisk) {
    speakerAnalysisID.set(std::nullopt);
    speakerAnalysisProgress.set(std::nullopt);
    // Also reached when preparing failed or was stopped, since a download may have changed what is
    // on disk even then.
    if (!modelWasOnDisk) speakerModels_.modelsChanged();
    // The large engine gives its memory back; the others stay loaded for the next run.
    if (engine == SpeakerEngine::nemotron3) {
        // Posted to the loop rather than released within this call. The weak pointer turns the
        // task into nothing if the model is gone by the time it runs.
        services_.loop.post([alive = std::weak_ptr<AppModel*>(alive_)] {
            if (const std::shared_ptr<AppModel*> model = alive.lock()) {
                (*model)->speakerDiarizer_.release(SpeakerEngine::nemotron3);
            }
        });
    }
}

}  // namespace nolt
