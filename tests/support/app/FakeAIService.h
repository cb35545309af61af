// The AI service of the app model in tests: answers every transcription and writing request at
// once, from a script of answers when one is queued and with a fixed answer otherwise (or sends
// writing requests on to a real client), and keeps what it was asked. Main thread (the test's
// loop).
#pragma once

#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ai/MeetingAIService.h"

namespace nolt::test {

// Answers every request at once: the next scripted answer, else a default one.
class FakeAIService final : public MeetingAIService {
public:
    struct Transcription {
        std::filesystem::path file;
        ModelChoice choice;
        TranscriptionLanguage language;
        std::vector<std::string> vocabulary;
    };
    struct Writing {
        std::string instructions;
        std::string user;
        ModelChoice choice;
    };

    Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file, ModelChoice choice,
                                                                 TranscriptionLanguage language,
                                                                 std::vector<std::string> vocabulary) override {
        transcriptions.push_back({file, choice, language, vocabulary});
        if (onTranscribe) onTranscribe();
        std::expected<TranscriptionResult, AIError> answer =
            TranscriptionResult{.text = "We agreed to ship.", .timedSpans = {}};
        if (!transcriptionAnswers.empty()) {
            answer = std::move(transcriptionAnswers.front());
            transcriptionAnswers.pop_front();
        }
        co_return answer;
    }
    Task<std::expected<AIResult, AIError>> complete(std::string instructions, std::string user,
                                                    ModelChoice choice) override {
        writings.push_back({instructions, user, choice});
        if (onWrite) onWrite();
        if (writeThrough) {
            std::expected<AIResult, AIError> passed =
                co_await writeThrough->complete(std::move(instructions), std::move(user), choice);
            co_return passed;
        }
        std::expected<AIResult, AIError> answer =
            AIResult{.text = "## Notes\n- Ship it.", .inputTokens = 1200, .outputTokens = 80};
        if (!writingAnswers.empty()) {
            answer = std::move(writingAnswers.front());
            writingAnswers.pop_front();
        }
        co_return answer;
    }

    std::deque<std::expected<TranscriptionResult, AIError>> transcriptionAnswers;
    std::deque<std::expected<AIResult, AIError>> writingAnswers;
    std::function<void()> onTranscribe;
    std::function<void()> onWrite;
    // When set, writing requests are sent on to it (a real client), after being kept.
    MeetingAIService* writeThrough = nullptr;
    std::vector<Transcription> transcriptions;
    std::vector<Writing> writings;
};

}  // namespace nolt::test
