// Processing, second half: the note writer, the writer fallback, storing the notes and what
// follows them, and the usage records of both phases.
#include "app/pipeline/AppModel.h"
#include "app/pipeline/ImportProcessingPolicy.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/pipeline/ProviderDiagnostics.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

// A run asks about a failed writer at most this often; the next failure ends it.
constexpr int kMostFallbackQuestions = 4;

}  // namespace

Task<void> AppModel::write(UUID id, WritingInput input) {
    if (input.localOnly && !ImportProcessingPolicy::allowsWriting(services_.store.settings().get().device.writing)) {
        fail(id, Phase::writing, ProcessingError::notLocal());
        co_return;
    }
    const std::optional<ProcessingError> declined =
        co_await ensureBudgetAllows(services_.store.settings().get().device.writing, input.approval);
    if (declined) {
        fail(id, Phase::writing, *declined);
        co_return;
    }
    services_.log.log(DiagnosticCategory::writing, "writing.start",
                      {{DiagnosticField::provider,
                        diagnosticValue(services_.store.settings().get().device.writing.provider())}});
    const double startedAt = services_.loop.clock().monotonicSeconds();

    std::expected<WrittenNotes, ProcessingError> written = std::unexpected(ProcessingError::cancelled());
    if (input.localOnly) {
        const ModelChoice writer = services_.store.settings().get().device.writing;
        std::expected<AIResult, ProcessingError> answer =
            co_await attemptWriter(writer, true, input.snapshot, input.materials);
        if (answer) {
            written = WrittenNotes{std::move(*answer), writer};
        } else {
            written = std::unexpected(std::move(answer.error()));
        }
    } else {
        written = co_await writeWithFallback(input.snapshot, input.materials);
    }
    if (!written) {
        fail(id, Phase::writing, written.error());
        co_return;
    }

    const AIResult& answer = written->answer;
    const ModelChoice& used = written->used;
    recordUsage(AIUsageRecord::Kind::writing, used, id, services_.store.settings().get().device.writingPrice,
                std::nullopt, answer.inputTokens, answer.outputTokens);
    services_.log.log(
        DiagnosticCategory::writing, "writing.finish",
        {{DiagnosticField::provider, diagnosticValue(used.provider())},
         {DiagnosticField::durationSeconds,
          DiagnosticValue::seconds(services_.loop.clock().monotonicSeconds() - startedAt)},
         {DiagnosticField::count, DiagnosticValue::integer(answer.outputTokens.value_or(-1))}});
    const bool stopped = co_await cancelled();
    if (stopped) {
        fail(id, Phase::writing, ProcessingError::cancelled());
        co_return;
    }
    std::string notes =
        reviewGeneratedNotes(answer.text, input.snapshot.roughNotes, input.snapshot.transcript());

    const Meeting* meeting = services_.store.meeting(id);
    if (!meeting) {
        busyID.set(std::nullopt);
        co_return;
    }
    if (meeting->enhancedNotes != input.startingNotes) {
        fail(id, Phase::writing, ProcessingError::noteChanged());
        co_return;
    }
    services_.store.modify(
        id,
        [&](Meeting& stored) {
            stored.enhancedNotes = std::move(notes);
            stored.lastModel = used;
            stored.inputTokens = answer.inputTokens;
            stored.outputTokens = answer.outputTokens;
            stored.state = Meeting::State::ready;
            stored.error.reset();
        },
        MeetingStore::SaveTiming::immediate);
    if (!services_.store.meeting(id)) {
        busyID.set(std::nullopt);
        co_return;
    }
    recordMetric(UsageMetricEvent::notesFinished(used.provider(), true));
    co_await suggestRecordingTitle(id, used);
    if (const Meeting* stored = services_.store.meeting(id)) notesReady(*stored, services_.store);
    if (services_.store.settings().get().synced.audioRetention.mode == AudioRetentionPolicy::Mode::deleteAfterProcessing) {
        co_await applyRetentionAfterProcessing(id);
    }
    busyID.set(std::nullopt);
}

Task<std::expected<AIResult, ProcessingError>> AppModel::attemptWriter(ModelChoice choice, bool localOnly,
                                                                       const Meeting& snapshot, std::string materials) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(ProcessingError::cancelled());
    if (localOnly && !ImportProcessingPolicy::allowsWriting(choice)) {
        co_return std::unexpected(ProcessingError::notLocal());
    }
    const std::string transcript =
        NoteWriterPrompt::writerTranscript(snapshot, services_.store.settings().get().synced.yourName);
    std::expected<AIResult, AIError> answer = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (choice.provider() == AIProvider::appleIntelligence) {
        // The platform's on-device writer assembles its own prompt from the pieces.
        answer = co_await OnDeviceWriter::write(snapshot.roughNotes, transcript, std::move(materials));
    } else {
        answer = co_await services_.ai.complete(NoteWriterPrompt::instructions(snapshot),
                                                NoteWriterPrompt::userMessage(snapshot.roughNotes, transcript, materials),
                                                choice);
    }
    if (!answer) co_return std::unexpected(ProcessingError::of(std::move(answer.error())));
    co_return std::move(*answer);
}

Task<std::expected<AppModel::WrittenNotes, ProcessingError>> AppModel::writeWithFallback(const Meeting& snapshot,
                                                                                         std::string materials) {
    ModelChoice current = services_.store.settings().get().device.writing;
    for (int questions = 0;; ++questions) {
        std::expected<AIResult, ProcessingError> answer = co_await attemptWriter(current, false, snapshot, materials);
        if (answer) co_return WrittenNotes{std::move(*answer), current};
        ProcessingError error = std::move(answer.error());
        // Only an engine's own failure is worth another writer; a stop or a budget pause is not.
        if (questions == kMostFallbackQuestions || error.kind != ProcessingError::Kind::ai) {
            co_return std::unexpected(std::move(error));
        }
        const WriterFallbackEnvironment environment = co_await writerFallbackEnvironment();
        const std::string builtInName =
            current.provider() == AIProvider::embeddedLlama && services_.builtInWriterName
                ? services_.builtInWriterName(current.model)
                : std::string();
        WriterFallbackDecision decision =
            WriterFallback::decide(*error.aiError, current, environment, services_.vettedOllamaTags, builtInName);
        if (!decision.offer) co_return std::unexpected(std::move(error));
        const WriterFallbackAnswer choice = co_await chooseWriterFallback(std::move(decision));
        if (choice.kind == WriterFallbackAnswer::Kind::stop) {
            co_return std::unexpected(
                ProcessingError::writerStopped(WriterFallback::reasonText(*error.aiError, current, builtInName)));
        }
        if (choice.kind == WriterFallbackAnswer::Kind::use) current = choice.choice;
    }
}

void AppModel::recordUsage(const AIUsageRecord::Kind& kind, const ModelChoice& choice, const UUID& meetingID,
                           const PriceProfile& price, std::optional<double> audioSeconds,
                           std::optional<std::int64_t> inputTokens, std::optional<std::int64_t> outputTokens) {
    std::optional<double> cost;
    if (choice.provider().requiresAPIKey() && !choice.unknownProvider()) {
        if (kind == AIUsageRecord::Kind::transcription) {
            if (audioSeconds) cost = price.transcriptionPerMinute * *audioSeconds / 60;
        } else {
            cost = price.writingCost(inputTokens.value_or(0), outputTokens.value_or(0));
        }
    }
    const AIUsageRecord record = AIUsageRecord::make(services_.loop.clock().now(), kind, choice, audioSeconds,
                                                     inputTokens, outputTokens, cost, services_.store.deviceID());
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.aiUsage.push_back(record); }, MeetingStore::SaveTiming::immediate);
}

}  // namespace nolt
