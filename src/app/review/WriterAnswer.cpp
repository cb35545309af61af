/*
 * Sends the instructions and the user text to one of two writers, picked by the provider of the
 * choice, and hands back the answer or the error unchanged.
 */
#include "app/review/WriterAnswer.h"

#include <utility>

#include "app/writers/OnDeviceWriter.h"

namespace nolt::WriterAnswer {

// The service is held by reference across the suspension, so it must outlive the task; the strings
// are taken by value and live with the coroutine.
Task<std::expected<AIResult, AIError>> of(MeetingAIService& ai, std::string instructions, std::string user,
                                          ModelChoice choice) {
    if (choice.provider() == AIProvider::systemLanguageModel) {
        std::expected<AIResult, AIError> answer =
            co_await OnDeviceWriter::answerOnDevice(std::move(instructions), std::move(user));
        co_return answer;
    }
    std::expected<AIResult, AIError> answer = co_await ai.complete(std::move(instructions), std::move(user), choice);
    co_return answer;
}

}  // namespace nolt::WriterAnswer
