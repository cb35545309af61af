// Model comparison: the meeting's notes written once by the writing model and once by the
// comparison model, each stored as a result to rate or adopt.
#include <array>

#include "app/pipeline/AppModel.h"
#include "app/pipeline/ModelComparisonResults.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/speakers/SpeakerTranscript.h"

namespace nolt {

namespace {

constexpr std::string_view kNothingToCompare = "Add notes or a transcript before comparing models.";

// Keeps a model with its own price, so that the usage record and the estimated cost of one run are
// worked out from the same pair.
struct ComparisonRun {
    ModelChoice model;
    PriceProfile price;
};

}  // namespace

// Runs the two models one after the other under a single busy mark. Each result is stored as soon
// as its run ends, so a failure in the second run leaves the first result in place.
Task<void> AppModel::compare(UUID meetingID) {
    if (busyID.get()) co_return;
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) co_return;
    // Either source is enough: a meeting with rough notes but no transcript is still compared, and
    // so is the reverse.
    if (meeting->roughNotes.empty() && meeting->transcript().empty()) {
        alert.set(std::string(kNothingToCompare));
        co_return;
    }
    // Set before the first co_await, so a second call made while a run is suspended returns at the
    // top. From here on, failures leave the loop with break instead of co_return, because the mark
    // must be cleared at the end.
    busyID.set(meetingID);
    const DevicePreferences& device = services_.store.settings().get().device;
    // Holds copies, so settings changed during the first run don't alter the second.
    const std::array<ComparisonRun, 2> runs{{{device.writing, device.writingPrice},
                                             {device.comparison, device.comparisonPrice}}};
    // One "continue" at the budget covers both runs.
    auto approval = std::make_shared<BudgetApproval>();
    for (const ComparisonRun& run : runs) {
        const std::expected<bool, std::string> stored = co_await compareWith(meetingID, run.model, run.price, approval);
        if (!stored) {
            alert.set("Model comparison failed: " + stored.error());
            break;
        }
        // False without an error means the meeting is gone; the other model is then not called and
        // no alert is shown.
        if (!*stored) break;
    }
    busyID.set(std::nullopt);
}

// Has three outcomes: true once the result is stored, false if the meeting is missing at the start
// or at the save, and an error text if the budget check or the model fails.
Task<std::expected<bool, std::string>> AppModel::compareWith(UUID meetingID, ModelChoice model, PriceProfile price,
                                                            std::shared_ptr<BudgetApproval> approval) {
    const Meeting* found = services_.store.meeting(meetingID);
    if (!found) co_return false;
    // A copy, because the stored meeting can change or vanish during the awaits below. Prompt and
    // review both work from this one state.
    const Meeting snapshot = *found;
    const double startedAt = services_.loop.clock().monotonicSeconds();
    const AppSettings& settings = services_.store.settings().get();
    const std::string materials =
        settings.synced.includeMeetingMaterialsInAI ? materialsContext(snapshot.attachments) : std::string();
    const std::optional<std::string>& yourName = settings.synced.yourName;
    // Unlike the notes of processing, no calendar hint goes ahead of the transcript.
    const std::string transcript = SpeakerTranscript::writerTranscript(
        snapshot, yourName ? std::optional<std::string_view>(*yourName) : std::nullopt);

    const std::optional<ProcessingError> declined = co_await ensureBudgetAllows(model, approval);
    if (declined) co_return std::unexpected(declined->message());
    // Only a starting value; both branches below replace it.
    std::expected<AIResult, AIError> answer = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (model.provider() == AIProvider::appleIntelligence) {
        answer = co_await OnDeviceWriter::write(snapshot.roughNotes, transcript, materials);
    } else {
        std::string instructions = NoteWriterPrompt::instructions(snapshot);
        std::string user = NoteWriterPrompt::userMessage(snapshot.roughNotes, transcript, materials);
        answer = co_await services_.ai.complete(std::move(instructions), std::move(user), model);
    }
    if (!answer) co_return std::unexpected(answer.error().message());

    // Recorded before the result is stored, so the tokens are counted even if the meeting has been
    // deleted by then.
    recordUsage(AIUsageRecord::Kind::comparison, model, meetingID, price, std::nullopt, answer->inputTokens,
                answer->outputTokens);
    BenchmarkResult result{
        .id = UUID::random(),
        .createdAt = services_.loop.clock().now(),
        .choice = model,
        .notes = reviewGeneratedNotes(answer->text, snapshot.roughNotes, snapshot.transcript()),
        .inputTokens = answer->inputTokens,
        .outputTokens = answer->outputTokens,
        .estimatedCost = ModelComparisonResults::estimatedCost(model, price, answer->inputTokens, answer->outputTokens),
        .elapsedSeconds = services_.loop.clock().monotonicSeconds() - startedAt,
        .qualityRating = 0};
    // Deleted meanwhile: the result is dropped.
    const bool kept = services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.benchmarks.push_back(std::move(result)); },
        MeetingStore::SaveTiming::immediate).has_value();
    co_return kept;
}

void AppModel::rateBenchmark(const UUID& meetingID, const UUID& resultID, std::int64_t rating) {
    ModelComparisonResults(services_.store).rate(meetingID, resultID, rating);
}

// An error from adopting the result reaches the user as an alert; success shows nothing here.
void AppModel::useBenchmark(const UUID& meetingID, const UUID& resultID, std::string_view shownNotes) {
    const std::expected<void, std::string> used = ModelComparisonResults(services_.store).use(meetingID, resultID, shownNotes);
    if (!used) alert.set(used.error());
}

}  // namespace nolt
