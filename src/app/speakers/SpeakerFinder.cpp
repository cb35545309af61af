/*
 * Runs Find speakers on one meeting at a time. startSpeakerAnalysis() spawns analyzeSpeakers(),
 * which looks for the files, prepares the engine, separates the voices of each recording in turn
 * and saves each result as it comes. While a run is under way the model's speakerAnalysisID names
 * its meeting, and finishSpeakerAnalysis() clears it again. Stopping is cooperative: the run asks
 * cancelled() between its steps. Errors are published with the meeting they belong to and outlast
 * the run.
 */
#include "app/speakers/SpeakerFinder.h"

#include "app/speakers/SpeakersPanel.h"

#include <algorithm>
#include <set>

#include "app/speakers/SpeakerModelProgress.h"
#include "core/async/Awaitables.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

// How a failure names a recording: its label, else its track's name ("System").
std::string recordingName(const AudioArtifact& artifact) {
    // An empty label counts as no label, so a failure message never begins with a blank name.
    if (artifact.label && !artifact.label->empty()) return *artifact.label;
    const std::string& source = artifact.source.rawValue;
    const std::string_view first = Graphemes::prefix(source, 1);
    // The rest is cut by the byte length of the original first character, since its uppercase form
    // may have another length.
    return CaseMapping::uppercased(first) + source.substr(first.size());
}

// The recordings of `meeting` Find speakers takes, in stored order, whose files `present` holds.
std::vector<AudioArtifact> analysable(const Meeting& meeting, const std::set<UUID>& present) {
    std::vector<AudioArtifact> taken;
    for (const AudioArtifact& artifact : meeting.audio) {
        // In a call on this machine the microphone holds only the person's own voice, whose
        // passages are theirs already.
        if (artifact.source == AudioArtifact::Source::microphone &&
            meeting.captureMode != MeetingCaptureMode::otherDevice) {
            continue;
        }
        // Audio marked removed is never read again, even when deleting its file failed.
        if (artifact.isRemoved() || !present.contains(artifact.id)) continue;
        taken.push_back(artifact);
    }
    return taken;
}

// `number` counts from 0: number 1 of count 3 reads "recording 2 of 3".
std::string separatingMessage(std::size_t number, std::size_t count) {
    if (count == 1) return "Separating voices on this computer\u2026";
    return "Separating voices on this computer: recording " + std::to_string(number + 1) + " of " +
           std::to_string(count) + "\u2026";
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

// Members are initialised in the order of their declaration, so services_ must be declared before
// those built from it. The parameter is moved from first, which is why the others read services_.
SpeakerFinder::SpeakerFinder(Services services)
    : services_(std::move(services)), speakerDiarizer_(services_.audio, services_.engines),
      speakerModels_({.loop = services_.loop,
                      .diarizer = speakerDiarizer_,
                      .findingSpeakers = [this] { return services_.model.speakerAnalysisID.get().has_value(); }}),
      alive_(std::make_shared<SpeakerFinder*>(this)), tasks_(services_.loop) {}

// Runs before any member is destroyed, so a release still waiting on the loop finds its weak
// pointer empty and does nothing.
SpeakerFinder::~SpeakerFinder() { alive_.reset(); }

// Works from the store's own meeting, not the caller's copy, and from the files already found,
// without waiting for a new look as a run does.
std::vector<AudioArtifact> SpeakerFinder::speakerAnalysisCandidates(const Meeting& meeting) {
    const Meeting* stored = services_.store.meeting(meeting.id);
    if (!stored) return {};
    return analysable(*stored, services_.recordingFiles.found(*stored).recordings);
}

SpeakerEngine SpeakerFinder::speakerEngineForFindSpeakers() const {
    return engineFor(services_.store.settings().get().device.speakerEngine,
                     LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine::nemotron3));
}

void SpeakerFinder::stopSpeakerAnalysis() {
    // The message is set only once a run has published its meeting. A run stopped earlier returns
    // without finishSpeakerAnalysis(), so nothing would clear the message again.
    cancelSpeakerAnalysis();
    if (services_.model.speakerAnalysisID.get()) {
        speakerAnalysisProgress.set(SpeakerAnalysisProgress{.message = std::string(SpeakersPanel::stopping)});
    }
}

void SpeakerFinder::startSpeakerAnalysis(const UUID& meetingID) {
    // A stopped run counts until it has really ended; a start asked for meanwhile is dropped, not
    // queued.
    if (!tasks_.empty()) return;
    tasks_.spawn(analyzeSpeakers(meetingID));
}

Task<void> SpeakerFinder::analyzeSpeakers(UUID meetingID) {
    AppModel& model = services_.model;
    // A run stopped before it began does not look at the disk.
    const bool stoppedFirst = co_await cancelled();
    if (stoppedFirst || model.activity().speakerWorkBusy() || speakerModels_.running()) co_return;
    const MeetingFileWatch::Found present = co_await services_.recordingFiles.look(meetingID);
    const bool stoppedLooking = co_await cancelled();
    // The same tests as before the look: other speaker work may have begun while this run was
    // suspended. No co_await follows until the run has published its meeting.
    if (stoppedLooking || model.activity().speakerWorkBusy() || speakerModels_.running()) co_return;
    const Meeting* found = services_.store.meeting(meetingID);
    if (!found) co_return;
    // A copy, because the store's meeting can change or go away during the awaits below, while the
    // candidates and paths must keep matching one state.
    const Meeting meeting = *found;
    const std::vector<AudioArtifact> candidates = analysable(meeting, present.recordings);
    if (candidates.empty()) {
        const bool microphoneOnly =
            meeting.captureMode == MeetingCaptureMode::thisComputer &&
            std::ranges::any_of(meeting.audio, [](const AudioArtifact& artifact) {
                return artifact.source == AudioArtifact::Source::microphone && !artifact.isRemoved();
            });
        speakerAnalysisError.set(std::string(microphoneOnly ? microphoneOnlySaved : noRecordingToAnalyze));
        speakerAnalysisErrorID.set(meetingID);
        co_return;
    }
    // From here on each way out must call finishSpeakerAnalysis(), or the meeting would stay
    // marked as being analysed.
    model.speakerAnalysisID.set(meetingID);
    speakerAnalysisError.set(std::nullopt);
    speakerAnalysisErrorID.set(std::nullopt);

    // Chosen once for the whole run, so changing the setting meanwhile does not mix engines
    // between recordings.
    const SpeakerEngine engine = speakerEngineForFindSpeakers();
    // Asked before prepare(), because afterwards the model may be there; finishSpeakerAnalysis()
    // needs the earlier answer to tell speakerModels_ of a change.
    const bool modelWasOnDisk = LocalSpeakerDiarizer::modelIsDownloaded(engine);
    speakerAnalysisProgress.set(
        SpeakerAnalysisProgress{.message = modelWasOnDisk ? SpeakerModelProgress::loadingMessage(engine)
                                                          : SpeakerModelProgress::downloadingMessage(engine)});
    const std::expected<void, SpeakerDiarizationError> prepared = speakerDiarizer_.prepare(engine);
    const bool stoppedPreparing = co_await cancelled();
    if (stoppedPreparing || !prepared) {
        // A stop during preparation leaves no error message. When the run was not stopped, the
        // outer test has already shown that prepared holds an error, so error() may be read.
        if (!stoppedPreparing && prepared.error().kind != SpeakerDiarizationError::Kind::stopped) {
            speakerAnalysisError.set(SpeakerModelProgress::failureMessage(engine, prepared.error().message()));
            speakerAnalysisErrorID.set(meetingID);
        }
        finishSpeakerAnalysis(engine, modelWasOnDisk);
        co_return;
    }

    // One recording's failure does not end the run; the messages are gathered and shown together
    // at the end.
    std::vector<std::string> failures;
    bool stopped = false;
    for (std::size_t number = 0; number < candidates.size(); ++number) {
        const bool stopNow = co_await cancelled();
        if (stopNow) {
            stopped = true;
            break;
        }
        const AudioArtifact& artifact = candidates[number];
        // The fraction is the share of recordings already passed: the third of four gives 2 / 4 =
        // 0.5. It stays below 1 even during the last one.
        speakerAnalysisProgress.set(
            SpeakerAnalysisProgress{.message = separatingMessage(number, candidates.size()),
                                    .fraction = static_cast<double>(number) / static_cast<double>(candidates.size())});
        // A recording whose path or link leads out of the meeting's folder is never read.
        const std::optional<std::filesystem::path> file = services_.store.repository().audioURL(meeting, artifact);
        if (!file) {
            failures.push_back(recordingName(artifact) + " part " + std::to_string(artifact.segment + 1) +
                               ": its file lies outside the meeting's folder, so Nolt did not read it.");
            continue;
        }
        std::expected<std::vector<SpeakerTurn>, SpeakerDiarizationError> turns =
            co_await speakerDiarizer_.diarize(*file, engine);
        // Tested before the result is used, so a recording whose separation ends after a stop is
        // not saved. Those saved in earlier rounds remain.
        const bool stoppedDiarizing = co_await cancelled();
        if (stoppedDiarizing) {
            stopped = true;
            break;
        }
        if (!turns) {
            // Segments count from 0, so segment 0 is named "part 1".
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
        // The meeting may have left the store while the engine ran. The run then ends without a
        // message, as there is no meeting left to show it for.
        if (!services_.store.meeting(meetingID)) {
            finishSpeakerAnalysis(engine, modelWasOnDisk);
            co_return;
        }
    }
    // A stop takes precedence: failures gathered before it are not shown.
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

void SpeakerFinder::finishSpeakerAnalysis(SpeakerEngine engine, bool modelWasOnDisk) {
    // Cleared before modelsChanged(), so the findingSpeakers callback given to speakerModels_
    // already answers false by then.
    services_.model.speakerAnalysisID.set(std::nullopt);
    speakerAnalysisProgress.set(std::nullopt);
    if (!modelWasOnDisk) speakerModels_.modelsChanged();
    // The large engine gives its memory back; the others stay loaded for the next run.
    if (engine == SpeakerEngine::nemotron3) {
        // Posted, so the release happens in a later turn of the loop and not inside the ending
        // run. The finder may be gone by that time, hence the weak pointer.
        services_.loop.post([alive = std::weak_ptr<SpeakerFinder*>(alive_)] {
            if (const std::shared_ptr<SpeakerFinder*> finder = alive.lock()) {
                (*finder)->speakerDiarizer_.release(SpeakerEngine::nemotron3);
            }
        });
    }
}

}  // namespace nolt
