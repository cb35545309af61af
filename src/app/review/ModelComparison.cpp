/*
 * Has two models write notes for one meeting, one after the other, and appends each outcome to the
 * meeting's benchmarks. The processing slot is held across both runs, and the first failure or a
 * deleted meeting ends the comparison; a result already stored by the first run stays. Each run
 * works on its own snapshot, so a deletion during a wait shows when the result is stored or the
 * next run begins. Rating and adopting are passed on to the results object.
 */
#include "app/review/ModelComparison.h"

#include <array>

#include "app/documents/MeetingMaterialText.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/speakers/SpeakerTranscript.h"

namespace nolt {

namespace {

constexpr std::string_view kNothingToCompare = "Add notes or a transcript before comparing models.";

// Keeps each model with its own price, which both the usage record and the estimated cost need.
struct ComparisonRun {
    ModelChoice model;
    PriceProfile price;
};

}  // namespace

Task<void> ModelComparison::compare(UUID meetingID) {
    // Nothing is awaited between this test and the claim of the slot below, so on the one thread
    // two calls cannot both get through.
    if (services_.model.busyID.get()) co_return;
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) co_return;
    if (meeting->roughNotes.empty() && meeting->transcript().empty()) {
        services_.model.alert.set(std::string(kNothingToCompare));
        co_return;
    }
    // From here on the loop is left with break, not co_return, so that the release at the end is
    // reached; a slot left taken would block later comparisons.
    services_.model.busyID.set(meetingID);
    const DevicePreferences& device = services_.store.settings().get().device;
    // Models and prices are copied before the first wait, so changing them in the settings during
    // the first run does not alter the second. The materials setting and the person's name are
    // read anew by each run.
    const std::array<ComparisonRun, 2> runs{
        {{device.writing, device.writingPrice}, {device.comparison, device.comparisonPrice}}};
    // One "continue" at the budget covers both runs.
    auto approval = std::make_shared<BudgetApproval>();
    for (const ComparisonRun& run : runs) {
        const std::expected<bool, std::string> stored = co_await compareWith(meetingID, run.model, run.price, approval);
        if (!stored) {
            services_.model.alert.set("Model comparison failed: " + stored.error());
            break;
        }
        // False means the meeting is gone, which ends the comparison without an alert.
        if (!*stored) break;
    }
    services_.model.busyID.set(std::nullopt);
}

Task<std::expected<bool, std::string>> ModelComparison::compareWith(UUID meetingID, ModelChoice model,
                                                                    PriceProfile price,
                                                                    std::shared_ptr<BudgetApproval> approval) {
    const Meeting* found = services_.store.meeting(meetingID);
    if (!found) co_return false;
    // A full copy, because the store may change during the waits below. It also means the answer
    // is reviewed against the same notes and transcript it was written from.
    const Meeting snapshot = *found;
    const double startedAt = services_.loop.clock().monotonicSeconds();
    // This reference and the name taken from it are used only before the first wait, while the
    // settings cannot change underneath.
    const AppSettings& settings = services_.store.settings().get();
    const std::string materials = settings.synced.includeMeetingMaterialsInAI
                                      ? MeetingMaterialText::promptContext(snapshot.attachments)
                                      : std::string();
    const std::optional<std::string>& yourName = settings.synced.yourName;
    // Unlike the notes of processing, no calendar hint goes ahead of the transcript.
    const std::string transcript = SpeakerTranscript::writerTranscript(
        snapshot, yourName ? std::optional<std::string_view>(*yourName) : std::nullopt);

    // The budget is asked before anything goes to a model. Both runs share one approval object, so
    // a consent given in the first still counts in the second.
    const std::optional<ProcessingError> declined =
        co_await services_.model.budgetCheck->ensureBudgetAllows(model, approval);
    if (declined) co_return std::unexpected(declined->message());
    // Only a starting value: both branches below replace it.
    std::expected<AIResult, AIError> answer = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    // The on-device writer takes the three texts as they are; other providers get them built into
    // instructions and a user message.
    if (model.provider() == AIProvider::systemLanguageModel) {
        answer = co_await OnDeviceWriter::write(snapshot.roughNotes, transcript, materials);
    } else {
        std::string instructions = NoteWriterPrompt::instructions(snapshot);
        std::string user = NoteWriterPrompt::userMessage(snapshot.roughNotes, transcript, materials);
        answer = co_await services_.ai.complete(std::move(instructions), std::move(user), model);
    }
    if (!answer) co_return std::unexpected(answer.error().message());

    // Usage is recorded before the result is stored, so a run still counts when its meeting was
    // deleted meanwhile.
    services_.model.recordUsage(AIUsageRecord::Kind::comparison, model, meetingID, price, std::nullopt,
                                answer->inputTokens, answer->outputTokens);
    BenchmarkResult result{
        .id = UUID::random(),
        .createdAt = services_.loop.clock().now(),
        .choice = model,
        .notes = services_.model.notesReview->review(answer->text, snapshot.roughNotes, snapshot.transcript()),
        .inputTokens = answer->inputTokens,
        .outputTokens = answer->outputTokens,
        .estimatedCost = ModelComparisonResults::estimatedCost(model, price, answer->inputTokens, answer->outputTokens),
        .elapsedSeconds = services_.loop.clock().monotonicSeconds() - startedAt,
        .qualityRating = 0};
    // Deleted meanwhile: the result is dropped.
    const bool kept = services_.store
                          .modify(
                              meetingID, [&](Meeting& meeting) { meeting.benchmarks.push_back(std::move(result)); },
                              MeetingStore::SaveTiming::immediate)
                          .has_value();
    co_return kept;
}

void ModelComparison::rateBenchmark(const UUID& meetingID, const UUID& resultID, std::int64_t rating) {
    results_.rate(meetingID, resultID, rating);
}

void ModelComparison::useBenchmark(const UUID& meetingID, const UUID& resultID, std::string_view shownNotes) {
    const std::expected<void, std::string> used = results_.use(meetingID, resultID, shownNotes);
    // Success is silent, and so is a result or meeting that no longer exists, because use reports
    // that as success.
    if (!used) services_.model.alert.set(used.error());
}

}  // namespace nolt
