// The question asked when the note writer failed: the offer's title, its message (with a line
// on on-device writing when something is offered), a button for each of the first two
// alternatives, "Try again", "Open AI & cost" when the offer's place is Settings → AI & cost
// and the app can open it there (`aiSettings`), and "Not now"; and the answer a
// pressed button gives. Dismissing the question answers "Not now". Pure: any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/ai/WriterFallback.h"
#include "core/async/Prompt.h"

namespace nolt::WriterFallbackPrompt {

// The display name of a built-in writer model without its parenthesised remark; the id itself
// for a model the recommendations do not list.
using BuiltInName = std::function<std::string(const std::string& modelID)>;

// Begins the message of a question asked again after "Try again" met the same failure.
constexpr std::string_view sameFailureAgain = "Trying again didn't change anything. ";

Prompt alert(const WriterFallbackDecision::Offer& offer, const BuiltInName& builtInName, bool aiSettings = false);
// The label of the button that offers `choice`.
std::string buttonLabel(const ModelChoice& choice, const BuiltInName& builtInName);
// The index of "Not now": what a dismissed question answers.
std::size_t stopButton(const WriterFallbackDecision::Offer& offer, bool aiSettings = false);
WriterFallbackAnswer answer(const WriterFallbackDecision::Offer& offer, std::size_t button, bool aiSettings = false);

}  // namespace nolt::WriterFallbackPrompt
