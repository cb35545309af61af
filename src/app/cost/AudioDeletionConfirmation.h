// What the person is asked before the audio of chosen meetings is deleted, from the plan that
// keeps protected recordings (strict) and the one that does not (full): a refusal sentence
// when nothing could go, else the alert: "Delete 2 recordings (30 MB)?" (or "All of this audio
// is protected"), the meetings it touches, what stays, why protected recordings are kept, and
// its buttons. The alert's "Also delete protected audio (N)" choice is a button of its own.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/async/Prompt.h"
#include "core/retention/RetentionPlanner.h"

namespace nolt {

struct AudioDeletionConfirmation {
    static constexpr std::string_view busyRefusal =
        "This meeting is recording or being processed. Try again when it finishes.";
    static constexpr std::string_view nothingRefusal = "There is no saved audio to delete.";
    static constexpr std::string_view nothingDeleted = "No audio was deleted.";

    // What a button of the alert does.
    enum class Choice { cancel, deleteUnprotected, deleteAll };

    // Set when nothing can be deleted; the alert is then not shown.
    std::optional<std::string> refusal;
    Prompt prompt;
    // One per button of the prompt, in order.
    std::vector<Choice> choices;

    static AudioDeletionConfirmation of(const RetentionPlanner::Plan& strict, const RetentionPlanner::Plan& full);
};

}  // namespace nolt
