// The app model's written library answer: a built library prompt sent to the chosen writer
// within the monthly budget, the reply cut to 6,000 characters and parsed against the prompt's
// numbered sources, and the AI usage booked to the meeting of the first cited source (else of
// the first source), also for a refusal. A failed or refused call records nothing.
//
// Threads: the app model's loop; the writer runs where its client runs it.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/ask/LibraryAskAnswer.h"
#include "core/ask/LibraryAskPrompt.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class AppModel;

namespace WrittenLibraryAnswer {

inline constexpr std::size_t mostReplyCharacters = 6'000;

// Checks come before the budget, and the budget before anything leaves this computer. Without
// a choice, the device's writing choice. Fails with the sentence to show after "Could not
// write an answer: ".
Task<std::expected<LibraryAskAnswer, std::string>> write(AppModel& model, LibraryAskPrompt::Built built,
                                                         std::optional<ModelChoice> choice);

}  // namespace WrittenLibraryAnswer

}  // namespace nolt
