/*
 * Answers a question about one meeting from passages found in it, and stores the answer with its
 * sources in that meeting. A request passes the checks, the search for evidence and the budget
 * check before the writer is asked. Failures with a message go into the questionError and
 * questionErrorID pair, while the model's askingID marks the meeting whose question is under way.
 */
#include "app/review/MeetingQuestions.h"

#include <algorithm>

#include "app/review/WriterAnswer.h"
#include "core/notes/MeetingQuestionEvidence.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// Counted in graphemes, not bytes, so a cut does not split a character.
constexpr std::size_t kMostAnswerCharacters = 4'000;
constexpr std::string_view kNothingRelated =
    "No related passage or note was found. Try a more specific phrase, or check the transcript.";

}  // namespace

// Message and meeting are set together, so that the error can be matched to the meeting it
// concerns.
void MeetingQuestions::failQuestion(const UUID& meetingID, std::string message) {
    questionError.set(std::move(message));
    questionErrorID.set(meetingID);
}

// Both parameters are taken by value because the coroutine goes on using them after it has waited.
// The result is true only when the answer was stored.
Task<bool> MeetingQuestions::askMeeting(UUID meetingID, std::string question) {
    const std::string asked(Whitespace::trimmed(question));
    AppModel& model = services_.model;
    // Refused without a message, and an error shown earlier stays.
    if (model.activity().busyForQuestion()) co_return false;
    // This pointer is used only before the first co_await; the meeting may be gone once the
    // coroutine resumes, so it is found again by its id when the answer is stored.
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) co_return false;
    if (asked.empty() || Graphemes::count(asked) > mostQuestionCharacters) {
        failQuestion(meetingID,
                     "Enter a question of at most " + std::to_string(mostQuestionCharacters) + " characters.");
        co_return false;
    }
    const AppSettings& settings = services_.store.settings().get();
    std::vector<MeetingAnswerSource> sources =
        MeetingQuestionEvidence::sources(*meeting, asked, settings.synced.includeMeetingMaterialsInAI);
    if (sources.empty()) {
        failQuestion(meetingID, std::string(kNothingRelated));
        co_return false;
    }
    // From here on, each return must clear askingID first, or the meeting would go on looking as
    // if a question were running.
    model.askingID.set(meetingID);
    questionError.set(std::nullopt);
    questionErrorID.set(std::nullopt);

    // Copied before the first wait, so that the usage record and the stored question name the
    // model and price this request began with, even if the settings change meanwhile.
    const ModelChoice choice = settings.device.writing;
    const PriceProfile price = settings.device.writingPrice;
    auto approval = std::make_shared<BudgetApproval>();
    const std::optional<ProcessingError> declined = co_await model.budgetCheck->ensureBudgetAllows(choice, approval);
    if (declined) {
        failQuestion(meetingID, "Could not answer: " + declined->message());
        model.askingID.set(std::nullopt);
        co_return false;
    }
    MeetingQuestionEvidence::Prompt prompt = MeetingQuestionEvidence::prompt(asked, sources);
    std::expected<AIResult, std::string> answer =
        co_await answerQuestion(std::move(prompt.system), std::move(prompt.user), choice);
    // Recorded before the text is looked at: an empty answer has used tokens too.
    if (answer) {
        model.recordUsage(AIUsageRecord::Kind::question, choice, meetingID, price, std::nullopt, answer->inputTokens,
                          answer->outputTokens);
    }
    // A view into `answer`, which must stay unmoved until the text has been copied into `stored`.
    // An answer of nothing but whitespace counts as a failure.
    const std::string_view text = answer ? Whitespace::trimmed(answer->text) : std::string_view();
    if (!answer || text.empty()) {
        failQuestion(meetingID, "Could not answer: " +
                                    (answer ? AIError::of(AIError::Kind::invalidResponse).message() : answer.error()));
        model.askingID.set(std::nullopt);
        co_return false;
    }

    const MeetingQuestion stored{.id = UUID::random(),
                                 .askedAt = services_.loop.clock().now(),
                                 .question = asked,
                                 .answer = std::string(Graphemes::prefix(text, kMostAnswerCharacters)),
                                 .sources = std::move(sources),
                                 .model = choice,
                                 .inputTokens = answer->inputTokens,
                                 .outputTokens = answer->outputTokens};
    // Deleted while the writer answered: the answer goes with it.
    const bool kept = services_.store
                          .modify(
                              meetingID, [&](Meeting& current) { current.questions.push_back(stored); },
                              MeetingStore::SaveTiming::immediate)
                          .has_value();
    model.askingID.set(std::nullopt);
    // False without an error message when the meeting is gone; the usage stays recorded.
    co_return kept;
}

Task<std::expected<AIResult, std::string>> MeetingQuestions::answerQuestion(std::string instructions, std::string user,
                                                                            ModelChoice choice) {
    std::expected<AIResult, AIError> answer =
        co_await WriterAnswer::of(services_.ai, std::move(instructions), std::move(user), std::move(choice));
    // Reduces the error to its text, which askMeeting puts behind "Could not answer: ".
    if (!answer) co_return std::unexpected(answer.error().message());
    co_return std::move(*answer);
}

void MeetingQuestions::removeQuestion(const UUID& questionID, const UUID& meetingID) {
    // Nothing is written when the meeting holds no such question.
    services_.store.modify(
        meetingID,
        [&](Meeting& meeting) {
            std::erase_if(meeting.questions, [&](const MeetingQuestion& asked) { return asked.id == questionID; });
        },
        MeetingStore::SaveTiming::immediate);
}

}  // namespace nolt
