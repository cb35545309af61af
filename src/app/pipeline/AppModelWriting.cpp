// Processing, second half: the note writer, the writer fallback, storing the notes and what
// follows them, and the usage records of both phases.
#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/pipeline/ProviderDiagnostics.h"
#include "app/pipeline/WriterFallbackPrompt.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

// A run asks about a failed writer at most this often; the next failure ends it.
constexpr int kMostFallbackQuestions = 4;

}  // namespace

// Takes a transcribed meeting to stored notes: local-only rule, budget, request, review, storing,
// then the follow-up work. The input carries a snapshot and the notes as they stood at the start,
// and the result is kept only if the stored notes still equal the latter.
Task<void> AppModel::write(UUID id, WritingInput input) {
    if (input.localOnly && !ImportProcessingPolicy::allowsWriting(services_.store.settings().get().device.writing)) {
        fail(id, Phase::writing, ProcessingError::notLocal());
        co_return;
    }
    // Awaited before the request is sent, so a declined budget costs nothing and records no usage.
    const std::optional<ProcessingError> declined =
        co_await budgetCheck->ensureBudgetAllows(services_.store.settings().get().device.writing, input.approval);
    if (declined) {
        fail(id, Phase::writing, *declined);
        co_return;
    }
    services_.log.log(
        DiagnosticCategory::writing, "writing.start",
        {{DiagnosticField::provider, diagnosticValue(services_.store.settings().get().device.writing.provider())}});
    // Taken after the budget check, so time spent waiting for that decision is not counted as
    // writing time.
    const double startedAt = services_.loop.clock().monotonicSeconds();

    std::expected<WrittenNotes, ProcessingError> written = std::unexpected(ProcessingError::cancelled());
    if (input.localOnly) {
        // Read again after the budget wait, during which the setting may have changed. One copy
        // serves both the request and the record of who wrote the notes, and attemptWriter applies
        // the local rule to it once more.
        const ModelChoice writer = services_.store.settings().get().device.writing;
        std::expected<AIResult, ProcessingError> answer =
            co_await attemptWriter(writer, true, input.snapshot, input.materials);
        if (answer) {
            written = WrittenNotes{std::move(*answer), writer};
        } else {
            written = std::unexpected(std::move(answer.error()));
        }
    } else {
        // The writer that answers here may differ from the one in the settings, so the result
        // names it and everything below uses that name.
        written = co_await writeWithFallback(input.snapshot, input.materials);
    }
    if (!written) {
        fail(id, Phase::writing, written.error());
        co_return;
    }

    const AIResult& answer = written->answer;
    const ModelChoice& used = written->used;
    // The request is recorded whether or not its notes are kept.
    const AIUsageRecord usage =
        usageRecord(AIUsageRecord::Kind::writing, used, services_.store.settings().get().device.writingPrice,
                    std::nullopt, answer.inputTokens, answer.outputTokens);
    // For exits that drop the notes before they reach the pool. The storing step further down adds
    // the record itself, so calling this on that path too would count the request twice.
    auto recordUsageAlone = [this, &id, &usage] {
        services_.store.modify(
            id, [&](Meeting& meeting) { meeting.aiUsage.push_back(usage); }, MeetingStore::SaveTiming::immediate);
    };
    // A count of -1 in the log means the engine reported no output tokens.
    services_.log.log(DiagnosticCategory::writing, "writing.finish",
                      {{DiagnosticField::provider, diagnosticValue(used.provider())},
                       {DiagnosticField::durationSeconds,
                        DiagnosticValue::seconds(services_.loop.clock().monotonicSeconds() - startedAt)},
                       {DiagnosticField::count, DiagnosticValue::integer(answer.outputTokens.value_or(-1))}});
    // A stop that comes after the answer still discards the notes, but the request was made and
    // its usage is recorded.
    const bool stopped = co_await cancelled();
    if (stopped) {
        recordUsageAlone();
        fail(id, Phase::writing, ProcessingError::cancelled());
        co_return;
    }
    // Reviewed against the snapshot the prompt was built from, not against the meeting as it
    // stands now.
    std::string notes = notesReview->review(answer.text, input.snapshot->roughNotes, input.snapshot->transcript());

    const Meeting* meeting = services_.store.meeting(id);
    // The meeting was deleted meanwhile, so there is nothing to attach usage or an error to; only
    // the busy mark is lifted.
    if (!meeting) {
        busyID.set(std::nullopt);
        co_return;
    }
    if (meeting->enhancedNotes != input.startingNotes) {
        recordUsageAlone();
        fail(id, Phase::writing, ProcessingError::noteChanged());
        co_return;
    }
    // Notes written meanwhile are kept: the check is made again when the meeting changed while
    // the pool worked.
    auto noteChanged = std::make_shared<bool>(false);
    // Captures values, not references to this coroutine's locals, because it is handed to the
    // pool. The shared flag is how it tells the coroutine afterwards that it left the notes alone.
    auto keep = [usage, notes = std::move(notes), used, inputTokens = answer.inputTokens,
                 outputTokens = answer.outputTokens, starting = input.startingNotes, noteChanged](Meeting& stored) {
        // Added before the check, so the usage is stored in the same change whether or not the
        // notes are kept.
        stored.aiUsage.push_back(usage);
        if (stored.enhancedNotes != starting) {
            *noteChanged = true;
            return;
        }
        // The notes, their writer, the token counts and the ready state change together, so the
        // stored meeting does not show new notes beside an old error.
        stored.enhancedNotes = notes;
        stored.lastModel = used;
        stored.inputTokens = inputTokens;
        stored.outputTokens = outputTokens;
        stored.state = Meeting::State::ready;
        stored.error.reset();
    };
    const bool kept = co_await modifyOnPool(id, std::move(keep));
    // Either the change was not kept or the meeting is gone. No failure is reported, and the busy
    // mark is lifted so other work can start.
    if (!kept || !services_.store.meeting(id)) {
        busyID.set(std::nullopt);
        co_return;
    }
    if (*noteChanged) {
        fail(id, Phase::writing, ProcessingError::noteChanged());
        co_return;
    }
    countUsage(UsageMetricEvent::notesFinished(used.provider(), true));
    // Comes after storing because it reads the stored notes and refuses a meeting without any. Its
    // result is ignored: a missing suggestion does not make the notes fail.
    co_await suggestRecordingTitle(id, used);
    // Fetched anew after the wait, so the receiver gets the meeting with any suggestion just
    // stored.
    if (const Meeting* stored = services_.store.meeting(id)) notesReady->notesReady(*stored, services_.store);
    if (services_.store.settings().get().synced.audioRetention.mode ==
        AudioRetentionPolicy::Mode::deleteAfterProcessing) {
        // Left until the notes are stored, since this mode removes audio once processing is done.
        // The busy mark is still set here, which keeps analyzeSpeakers from starting on those
        // recordings.
        co_await retentionAfterNotes->afterProcessing(id);
    }
    busyID.set(std::nullopt);
}

// Makes one request to one writer, with no retry or question; writeWithFallback builds those on
// top. The snapshot is shared and constant, so repeated attempts work from the same meeting.
Task<std::expected<AIResult, ProcessingError>> AppModel::attemptWriter(ModelChoice choice, bool localOnly,
                                                                       std::shared_ptr<const Meeting> snapshot,
                                                                       std::string materials) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(ProcessingError::cancelled());
    // Checked here as well as in write, because the writer is read from the settings again between
    // the two.
    if (localOnly && !ImportProcessingPolicy::allowsWriting(choice)) {
        co_return std::unexpected(ProcessingError::notLocal());
    }
    // Labelling the passages of a long meeting and putting the prompt together take
    // milliseconds: done on the pool, which keeps the snapshot alive for as long as it needs it.
    struct Prompt {
        std::string transcript;
        std::string user;
    };
    // The name is read from the settings now, on the calling side, so the pool works on a copy and
    // does not touch the store.
    auto compose = [snapshot, materials, yourName = services_.store.settings().get().synced.yourName] {
        Prompt prompt{.transcript = NoteWriterPrompt::writerTranscript(*snapshot, yourName), .user = {}};
        // Must follow the transcript, which it takes in as part of the message.
        prompt.user = NoteWriterPrompt::userMessage(snapshot->roughNotes, prompt.transcript, materials);
        return prompt;
    };
    Prompt prompt = co_await runOn(services_.workers, std::move(compose));
    std::expected<AIResult, AIError> answer = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (choice.provider() == AIProvider::systemLanguageModel) {
        // The platform's on-device writer assembles its own prompt from the pieces.
        answer =
            co_await OnDeviceWriter::write(snapshot->roughNotes, std::move(prompt.transcript), std::move(materials));
    } else {
        answer =
            co_await services_.ai.complete(NoteWriterPrompt::instructions(*snapshot), std::move(prompt.user), choice);
    }
    if (!answer) co_return std::unexpected(ProcessingError::of(std::move(answer.error())));
    co_return std::move(*answer);
}

// Asks a writer and, when it fails, lets the person retry, switch to another writer or stop. It
// loops until there is an answer, an error not worth a question, or no questions left.
Task<std::expected<AppModel::WrittenNotes, ProcessingError>> AppModel::writeWithFallback(
    std::shared_ptr<const Meeting> snapshot, std::string materials) {
    // A local choice: switching writers below affects this run only and does not change the
    // setting.
    ModelChoice current = services_.store.settings().get().device.writing;
    // Why the writer failed when the person chose to try it again.
    std::optional<std::string> retriedReason;
    // Counts questions already put. With a limit of 4, failures at 0, 1, 2 and 3 may each lead to
    // one, and a failure at 4 is returned, so there are at most five attempts.
    for (int questions = 0;; ++questions) {
        std::expected<AIResult, ProcessingError> answer = co_await attemptWriter(current, false, snapshot, materials);
        if (answer) co_return WrittenNotes{std::move(*answer), current};
        ProcessingError error = std::move(answer.error());
        // Only an engine's own failure is worth another writer; a stop or a budget pause is not.
        if (questions == kMostFallbackQuestions || error.kind != ProcessingError::Kind::ai) {
            co_return std::unexpected(std::move(error));
        }
        // Fetched after each failure, so the offer reflects what is available now and not when the
        // run began.
        const WriterFallbackEnvironment environment = co_await services_.localWriters.fallbackEnvironment();
        const std::string builtInName = current.provider() == AIProvider::embeddedLlama
                                            ? services_.localWriters.builtInWriterName(current.model)
                                            : std::string();
        WriterFallbackDecision decision =
            WriterFallback::decide(*error.aiError, current, environment, services_.vettedOllamaTags, builtInName);
        // With nothing to offer, the writer's own error is returned rather than a message about a
        // stop.
        if (!decision.offer) co_return std::unexpected(std::move(error));
        decision.offer->message = savedWorkText(snapshot->id, decision.offer->message);
        // Computed before the question, while the failed writer is still the current one. It
        // serves the comparison below, the error after a stop, and the memory of a retry.
        std::string reason = WriterFallback::reasonText(*error.aiError, current, builtInName);
        // Else the question after a retry reads as the first did, as if nothing had been tried.
        if (retriedReason == reason) decision.offer->message.insert(0, WriterFallbackPrompt::sameFailureAgain);
        // Set only while the question is open, so it shows which meeting is waiting for an answer.
        writerQuestionID.set(snapshot->id);
        const WriterFallbackAnswer choice = co_await personPrompts->chooseWriterFallback(std::move(decision));
        writerQuestionID.set(std::nullopt);
        // Opening the settings ends this run just as a stop does; the person has to start the
        // writing again afterwards.
        if (choice.kind == WriterFallbackAnswer::Kind::openSettings) places->open(AppPlace::aiSettings);
        if (choice.kind == WriterFallbackAnswer::Kind::stop ||
            choice.kind == WriterFallbackAnswer::Kind::openSettings) {
            co_return std::unexpected(ProcessingError::writerStopped(reason));
        }
        // The reason is remembered only across a retry. After a switch to another writer it is
        // empty, so that writer's first failure is not introduced as a repeat.
        retriedReason.reset();
        if (choice.kind == WriterFallbackAnswer::Kind::retry) retriedReason = std::move(reason);
        if (choice.kind == WriterFallbackAnswer::Kind::use) current = choice.choice;
    }
}

// Stores one usage record on its own and saves at once, for callers that have no other change to
// the meeting to combine it with.
void AppModel::recordUsage(const AIUsageRecord::Kind& kind, const ModelChoice& choice, const UUID& meetingID,
                           const PriceProfile& price, std::optional<double> audioSeconds,
                           std::optional<std::int64_t> inputTokens, std::optional<std::int64_t> outputTokens) {
    const AIUsageRecord record = usageRecord(kind, choice, price, audioSeconds, inputTokens, outputTokens);
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.aiUsage.push_back(record); }, MeetingStore::SaveTiming::immediate);
}

// Builds the record without storing it, so write can add it in the same change as the notes.
AIUsageRecord AppModel::usageRecord(const AIUsageRecord::Kind& kind, const ModelChoice& choice,
                                    const PriceProfile& price, std::optional<double> audioSeconds,
                                    std::optional<std::int64_t> inputTokens,
                                    std::optional<std::int64_t> outputTokens) const {
    std::optional<double> cost;
    // The cost stays unset for a provider that needs no API key or is unknown, which keeps "no
    // price" distinct from a price of zero.
    if (choice.provider().requiresAPIKey() && !choice.unknownProvider()) {
        if (kind == AIUsageRecord::Kind::transcription) {
            // The price is per minute and the length in seconds: 90 seconds at 0.02 a minute cost
            // 0.03. Without a length the cost stays unset.
            if (audioSeconds) cost = price.transcriptionPerMinute * *audioSeconds / 60;
        } else {
            // A missing token count is priced as zero, while the record itself keeps it as
            // missing.
            cost = price.writingCost(inputTokens.value_or(0), outputTokens.value_or(0));
        }
    }
    return AIUsageRecord::make(services_.loop.clock().now(), kind, choice, audioSeconds, inputTokens, outputTokens,
                               cost, services_.store.deviceID());
}

}  // namespace nolt
