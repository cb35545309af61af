// The app model's written library answer: a built library prompt sent to the chosen writer
// within the monthly budget, the reply cut to 6,000 characters and parsed against the prompt's
// numbered sources, and the AI usage booked to the meeting of the first cited source (else of
// the first source), also for a refusal. A failed or refused call records nothing.
//
// Threads: the app model's loop; the writer runs where its client runs it. The app model must
// outlive every call.
#pragma once

#include <cstddef>

#include "app/ask/LibraryAnswerWriter.h"

namespace nolt {

class AppModel;

class WrittenLibraryAnswer final : public LibraryAnswerWriter {
public:
    static constexpr std::size_t mostReplyCharacters = 6'000;

    explicit WrittenLibraryAnswer(AppModel& model) : model_(model) {}

    // Checks come before the budget, and the budget before anything leaves this computer.
    Task<std::expected<LibraryAskAnswer, std::string>> write(LibraryAskPrompt::Built built,
                                                             ModelChoice choice) override;

private:
    AppModel& model_;
};

}  // namespace nolt
