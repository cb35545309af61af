/*
 * Turns a built library prompt into a parsed answer in one coroutine. Control passes through cheap
 * checks, the budget, the writer, parsing and usage booking in that order, and a failure before
 * parsing ends the run with a message.
 */
#include "app/ask/WrittenLibraryAnswer.h"

#include "app/ask/LibraryAskFlow.h"
#include "app/pipeline/AppModel.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/text/Graphemes.h"

namespace nolt {

// The prompt and choice are taken by value because the coroutine frame must own them across each
// co_await.
Task<std::expected<LibraryAskAnswer, std::string>> WrittenLibraryAnswer::write(LibraryAskPrompt::Built built,
                                                                               ModelChoice choice) {
    if (!choice.provider().supportsWriting()) {
        co_return std::unexpected(std::string("Choose a writing model in Settings to get a written answer."));
    }
    if (built.sources.empty()) co_return std::unexpected(std::string("There were no sources to answer from."));
    auto approval = std::make_shared<BudgetApproval>();
    const std::optional<ProcessingError> declined = co_await model_.budgetCheck->ensureBudgetAllows(choice, approval);
    if (declined) co_return std::unexpected(declined->message());

    // This error is a placeholder, since either branch below overwrites it.
    std::expected<AIResult, AIError> reply = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (choice.provider() == AIProvider::systemLanguageModel) {
        reply = co_await OnDeviceWriter::answerOnDevice(built.system, built.user);
    } else {
        reply = co_await model_.ai().complete(built.system, built.user, choice);
    }
    if (!reply) co_return std::unexpected(reply.error().message());

    // The cut comes before parsing, so a citation beyond the limit is not seen.
    LibraryAskAnswer answer =
        LibraryAskAnswer::parse(Graphemes::prefix(reply->text, mostReplyCharacters), built.sources);
    // Needs the parsed answer, as its citations pick the meeting. Without a meeting nothing is
    // booked, yet the answer is still returned.
    if (const std::optional<UUID> meetingID = LibraryAskFlow::usageMeetingID(answer, built)) {
        model_.recordUsage(AIUsageRecord::Kind::question, choice, *meetingID,
                           model_.store().settings().get().device.writingPrice, std::nullopt, reply->inputTokens,
                           reply->outputTokens);
    }
    co_return answer;
}

}  // namespace nolt
