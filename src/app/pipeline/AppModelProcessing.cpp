// Processing: the run's start, the transcription of every saved recording, the decision to
// write, and the failure path both phases share.
#include <algorithm>

#include "app/documents/MeetingMaterialText.h"
#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/SavedWorkClaim.h"
#include "app/pipeline/ProviderDiagnostics.h"
#include "core/async/Awaitables.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingMoments.h"
#include "core/transcript/MeetingTranscription.h"

namespace nolt {

namespace {

// Bounds the term list built for each recording; that same list goes to the engine and is passed
// along when the transcription is stored.
constexpr std::size_t kVocabularyLimit = 100;

// One record without speech is enough, and a meeting with no records gives false. process asks
// only when notes and transcript are both empty, so this tells a silent recording from a meeting
// with nothing in it.
bool foundNoSpeech(const Meeting& meeting) {
    return std::ranges::any_of(meeting.transcriptionRecords,
                               [](const TranscriptionRecord& record) { return record.foundNoSpeech(); });
}

}  // namespace

bool AppModel::idleForImports() const { return !activity().actionBlocked(); }

// One run at a time, claimed through busyID. Past the claim, a return in this body either clears
// busyID itself, goes through fail, which clears it, or comes after handing over to write. A new
// early return has to do one of these, or later runs will be turned away at the first line.
Task<void> AppModel::process(UUID id, bool transcribeAudio, std::optional<UUID> retryQuietArtifactID, bool localOnly) {
    if (busyID.get()) co_return;
    const Meeting* meeting = services_.store.meeting(id);
    if (!meeting) co_return;
    // Copied before the first suspension, so the writing step receives the notes as they stood
    // when the run began, and the meeting pointer is not needed after a wait.
    std::string startingNotes = meeting->enhancedNotes;
    // Nothing suspends between the test of busyID and this line, so two runs cannot both pass the
    // test.
    busyID.set(id);
    markState(id, Meeting::State::processing, std::nullopt);
    // A single object is shared by every recording of the run and by the writing input, so the
    // budget checks of one run work on the same approval.
    auto approval = std::make_shared<BudgetApproval>();
    const bool stoppedFirst = co_await cancelled();
    if (stoppedFirst) {
        fail(id, Phase::transcription, ProcessingError::cancelled());
        co_return;
    }

    if (transcribeAudio) {
        // The meeting is looked up again because the wait above may have let it change or leave
        // the store.
        const Meeting* current = services_.store.meeting(id);
        // The list is copied because the loop body suspends and stores changes to this very
        // meeting, which puts a new entry in place of the one the pointer refers to.
        const std::vector<AudioArtifact> recordings = current ? current->audio : std::vector<AudioArtifact>{};
        for (const AudioArtifact& artifact : recordings) {
            std::expected<Transcribed, ProcessingError> outcome =
                co_await transcribeRecording(id, artifact, retryQuietArtifactID, localOnly, approval);
            // The first failure ends the run. Recordings already listed in transcribedArtifactIDs
            // are passed over by a later run, so it takes up where this one ended.
            if (!outcome) {
                fail(id, Phase::transcription, outcome.error());
                co_return;
            }
            // With the meeting gone there is no state to mark as failed, so only the claim is
            // released.
            if (*outcome == Transcribed::meetingGone) {
                busyID.set(std::nullopt);
                co_return;
            }
        }
    }

    // Waits until all recordings are through, so markers are resolved against the finished
    // transcript. The test for pending markers avoids an immediate save when there is nothing to
    // resolve.
    if (const Meeting* current = services_.store.meeting(id);
        current && !MeetingMoments::pendingMomentMarkers(*current).empty()) {
        services_.store.modify(
            id, [](Meeting& stored) { MeetingMoments::resolveMomentMarkers(stored); },
            MeetingStore::SaveTiming::immediate);
    }
    const Meeting* snapshot = services_.store.meeting(id);
    if (!snapshot) {
        busyID.set(std::nullopt);
        co_return;
    }
    // Either source is enough: typed notes beside a silent recording still go to writing, and the
    // no-speech branch below is reached only when both are empty.
    if (!snapshot->roughNotes.empty() || !snapshot->transcript().empty()) {
        const AppSettings& settings = services_.store.settings().get();
        const MeetingList& meetings = services_.store.meetings().get();
        // The index is dereferenced without a test because the meeting was found just above and
        // nothing has suspended since. A co_await placed in between would break that.
        WritingInput input{.snapshot = meetings.entries()[*meetings.indexOf(id)],
                           .materials = settings.synced.includeMeetingMaterialsInAI
                                            ? MeetingMaterialText::promptContext(snapshot->attachments)
                                            : std::string(),
                           .approval = approval,
                           .startingNotes = std::move(startingNotes),
                           .localOnly = localOnly};
        const bool stoppedBeforeWriting = co_await cancelled();
        if (stoppedBeforeWriting) {
            fail(id, Phase::writing, ProcessingError::cancelled());
            co_return;
        }
        co_await write(id, std::move(input));
        co_return;
    }
    // Silence is a result and not a failure: the meeting becomes ready with its error cleared, and
    // the log carries the only notice of it.
    if (foundNoSpeech(*snapshot)) {
        services_.log.log(DiagnosticCategory::transcription, "transcription.noSpeech",
                          {{DiagnosticField::provider,
                            diagnosticValue(services_.store.settings().get().device.transcription.provider())}});
        markState(id, Meeting::State::ready, std::nullopt);
        busyID.set(std::nullopt);
        co_return;
    }
    // Left over are meetings without notes, transcript or a no-speech record, for example a run
    // with no recordings and empty notes.
    fail(id, Phase::transcription, ProcessingError::of(AIError::providerMessage(std::string(nothingToWrite))));
}

// Transcribed::next means carry on, whether the recording was transcribed, skipped or found
// silent; meetingGone and an error both end the run in process. The arguments are taken by value
// because the body suspends many times, and the meeting is looked up by its ID whenever it is
// needed after a wait.
Task<std::expected<AppModel::Transcribed, ProcessingError>> AppModel::transcribeRecording(
    UUID meetingID, AudioArtifact artifact, std::optional<UUID> retryQuietArtifactID, bool localOnly,
    std::shared_ptr<BudgetApproval> approval) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(ProcessingError::cancelled());
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) co_return Transcribed::meetingGone;
    // Makes a run repeatable: work already done is neither sent nor charged again. It also comes
    // before the local-only test, so finished recordings cannot fail a local run.
    if (artifact.isRemoved() ||
        std::ranges::find(meeting->transcribedArtifactIDs, artifact.id) != meeting->transcribedArtifactIDs.end()) {
        co_return Transcribed::next;
    }
    // A stored path that would leave the meeting's folder is never opened, and the run says so.
    const std::optional<std::filesystem::path> located = services_.store.repository().audioURL(*meeting, artifact);
    if (!located) co_return std::unexpected(ProcessingError::outsideRecording());
    const std::filesystem::path file = *located;
    const ModelChoice choice = services_.store.settings().get().device.transcription;
    // Tested before the audio is measured or handed to the engine, so a local-only run with a
    // choice the policy refuses ends here.
    if (localOnly && !ImportProcessingPolicy::allowsTranscription(choice)) {
        co_return std::unexpected(ProcessingError::notLocal());
    }
    // The meeting's own language wins over the device's. It is read now because the meeting
    // pointer must not be used after the waits below.
    const TranscriptionLanguage language = meeting->transcriptionLanguage.has_value()
                                               ? *meeting->transcriptionLanguage
                                               : services_.store.settings().get().device.effectiveLanguage();
    const DiagnosticValue provider = diagnosticValue(choice.provider());

    // An empty optional equals no ID, so an ordinary run measures every recording. A retry skips
    // the measurement for its one recording, which would otherwise be found quiet and marked as
    // silent again.
    if (artifact.id != retryQuietArtifactID) {
        auto measure = [file, audio = &services_.audio] { return RecordedAudioLevel::measure(*audio, file); };
        const std::expected<std::optional<double>, AudioFileError> level =
            co_await runOn(services_.workers, std::move(measure));
        // Only a level that was really measured can skip the engine. A failed measurement or an
        // empty level goes on to transcription, so an unreadable level never counts as silence.
        // The skip comes before the budget check and adds no usage record.
        if (level && *level && **level < quietLevel) {
            services_.log.log(DiagnosticCategory::transcription, "transcription.skippedQuiet",
                              {{DiagnosticField::provider, provider}});
            const Timestamp now = services_.loop.clock().now();
            services_.store.modify(
                meetingID,
                [&](Meeting& stored) { MeetingTranscription::markNoSpeech(stored, artifact, choice, language, now); },
                MeetingStore::SaveTiming::immediate);
            co_return Transcribed::next;
        }
    }

    const std::optional<ProcessingError> declined = co_await budgetCheck->ensureBudgetAllows(choice, approval);
    if (declined) co_return std::unexpected(*declined);
    const std::optional<double> seconds = co_await audioSeconds(artifact, file);
    // An unknown length is logged as -1, while the usage record below receives the empty optional
    // itself.
    services_.log.log(DiagnosticCategory::transcription, "transcription.start",
                      {{DiagnosticField::provider, provider},
                       {DiagnosticField::audioSeconds, DiagnosticValue::seconds(seconds.value_or(-1))}});
    // Taken from the monotonic clock, so a change of the computer's time during the run does not
    // distort the logged duration.
    const double startedAt = services_.loop.clock().monotonicSeconds();
    std::vector<std::string> vocabulary = MeetingCalendarLink::transcriptionVocabulary(
        services_.store.settings().get().synced.vocabulary, services_.store.meeting(meetingID), kVocabularyLimit);

    std::expected<TranscriptionResult, AIError> result =
        co_await services_.ai.transcribe(file, choice, language, vocabulary);
    // noSpeech arrives as an error but is treated as an answer, so it passes this test and is
    // stored below like any other outcome.
    if (!result && result.error().kind != AIError::Kind::noSpeech) {
        // Stopped while the engine ran: whatever it says of that, the run was stopped.
        const bool stoppedDuring = co_await cancelled();
        if (stoppedDuring) co_return std::unexpected(ProcessingError::cancelled());
        co_return std::unexpected(ProcessingError::of(std::move(result.error())));
    }
    // After the test above a missing result can only mean noSpeech. The log fields rely on this
    // flag to avoid reading a result that is not there.
    const bool noSpeech = !result;
    services_.log.log(
        DiagnosticCategory::transcription, "transcription.finish",
        {{DiagnosticField::provider, provider},
         {DiagnosticField::durationSeconds,
          DiagnosticValue::seconds(services_.loop.clock().monotonicSeconds() - startedAt)},
         {DiagnosticField::result, noSpeech ? DiagnosticValue::token("noSpeech") : DiagnosticValue::token("speech")},
         {DiagnosticField::segments,
          DiagnosticValue::integer(noSpeech ? 0 : static_cast<std::int64_t>(result->timedSpans.size()))}});
    countUsage(UsageMetricEvent::transcriptionFinished(choice.provider(), true));
    const AIUsageRecord usage =
        usageRecord(AIUsageRecord::Kind::transcription, choice,
                    services_.store.settings().get().device.transcriptionPrice, seconds, std::nullopt, std::nullopt);
    const Timestamp now = services_.loop.clock().now();
    std::shared_ptr<const TranscriptionResult> heard;
    // Blank text is stored as no speech as well: a result of three spaces is logged as "speech",
    // yet heard stays empty and the recording is marked silent. The move comes after the log has
    // read the spans.
    if (result && !Whitespace::isBlank(result->text))
        heard = std::make_shared<const TranscriptionResult>(std::move(*result));
    // Everything is captured by value because modifyOnPool runs this on a worker and may run it a
    // second time on a newer version of the meeting. It must depend on nothing but its captures
    // and its argument; the time is fixed beforehand for that reason.
    auto change = [heard, usage, artifact, choice, language, now, vocabulary](Meeting& stored) {
        stored.aiUsage.push_back(usage);
        if (heard) {
            MeetingTranscription::addTranscription(stored, *heard, artifact, choice, language, now, false, vocabulary);
        } else {
            MeetingTranscription::markNoSpeech(stored, artifact, choice, language, now);
        }
    };
    // Adding an hour of passages renders the whole transcript again.
    const bool stored = co_await modifyOnPool(meetingID, std::move(change));
    co_return stored ? Transcribed::next : Transcribed::meetingGone;
}

// A positive stored duration is trusted as it is; otherwise the file is opened on a worker. An
// empty answer means the length is unknown, never zero.
Task<std::optional<double>> AppModel::audioSeconds(AudioArtifact artifact, std::filesystem::path file) {
    if (artifact.durationSeconds && *artifact.durationSeconds > 0) co_return artifact.durationSeconds;
    auto read = [file = std::move(file), audio = &services_.audio]() -> std::optional<double> {
        auto reader = audio->open(file);
        if (!reader || (*reader)->sampleRate() <= 0) return std::nullopt;
        // A length of 480000 at a rate of 48000 gives 10 seconds. The rate was tested first, so
        // there is no division by zero.
        const double seconds = static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
        if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
        return seconds;
    };
    const std::optional<double> seconds = co_await runOn(services_.workers, std::move(read));
    co_return seconds;
}

// Shared end of a failed run: the phase picks which provider and event are reported. busyID is
// cleared last, after the failed state has been handed to the store, so a new run cannot start in
// between.
void AppModel::fail(const UUID& id, Phase phase, const ProcessingError& error) {
    const DevicePreferences& device = services_.store.settings().get().device;
    DiagnosticFields fields = DiagnosticLog::errorFields(error.code());
    if (phase == Phase::writing) {
        countUsage(UsageMetricEvent::notesFinished(device.writing.provider(), false));
        fields.set(DiagnosticField::provider, diagnosticValue(device.writing.provider()));
        services_.log.log(DiagnosticCategory::writing, "writing.failed", DiagnosticLevel::error, fields);
    } else {
        countUsage(UsageMetricEvent::transcriptionFinished(device.transcription.provider(), false));
        fields.set(DiagnosticField::provider, diagnosticValue(device.transcription.provider()));
        services_.log.log(DiagnosticCategory::transcription, "transcription.failed", DiagnosticLevel::error, fields);
    }
    markState(id, Meeting::State::failed, savedWorkText(id, error.message()));
    busyID.set(std::nullopt);
}

// Pending saves are flushed first, so that isSaved answers for the present state. If the meeting
// is still not saved, the text goes through SavedWorkClaim::withdrawn instead of being shown as it
// is.
std::string AppModel::savedWorkText(const UUID& id, std::string_view text) {
    services_.store.flushPendingSaves();
    if (services_.store.isSaved(id)) return std::string(text);
    return SavedWorkClaim::withdrawn(text);
}

// Does the costly change on a copy in the pool and swaps the result in only if the meeting was not
// touched meanwhile. Returns false when the meeting is not in the store, before or after the work.
Task<bool> AppModel::modifyOnPool(UUID id, std::function<void(Meeting&)> change) {
    const MeetingList& meetings = services_.store.meetings().get();
    const std::optional<std::size_t> index = meetings.indexOf(id);
    if (!index) co_return false;
    // The store's entries never change, so the pool may read this one while the list moves on.
    const MeetingList::Entry before = meetings.entries()[*index];
    // The change is copied into the job and not moved, because the fallback below may need it
    // again.
    auto prepare = [before, change] {
        Meeting prepared = *before;
        change(prepared);
        return prepared;
    };
    Meeting prepared = co_await runOn(services_.workers, std::move(prepare));
    // Comparing addresses is enough: before keeps the old entry alive, so a newer version cannot
    // sit at the same address. If the title was edited during the work, the addresses differ and
    // the change is applied again to the current version, which keeps the edit.
    if (services_.store.meeting(id) == before.get()) {
        services_.store.update(std::move(prepared), MeetingStore::SaveTiming::immediate);
        co_return true;
    }
    co_return services_.store.modify(id, change, MeetingStore::SaveTiming::immediate).has_value();
}

void AppModel::markState(const UUID& id, Meeting::State state, std::optional<std::string> error) {
    services_.store.modify(
        id,
        [&](Meeting& stored) {
            stored.state = state;
            // Replaced on every call, so passing no error also wipes the one left by an earlier
            // failure.
            stored.error = std::move(error);
        },
        MeetingStore::SaveTiming::immediate);
}

// Clears the stored no-speech result first, since a recording still counted as transcribed would
// be skipped, then runs process with the recording's ID so that its quietness is not tested again.
// If nothing was cleared, no run starts.
Task<void> AppModel::retryTranscription(AudioArtifact artifact, UUID meetingID) {
    if (activity().meetingWorkRuns()) co_return;
    bool cleared = false;
    services_.store.modify(
        meetingID, [&](Meeting& stored) { cleared = MeetingTranscription::clearNoSpeechResult(stored, artifact.id); },
        MeetingStore::SaveTiming::immediate);
    if (!cleared) co_return;
    co_await process(meetingID, true, artifact.id, false);
}

}  // namespace nolt
