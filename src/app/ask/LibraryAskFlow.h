// Two small rules of a written library answer: the notice shown before sources leave this
// computer, and the meeting its AI usage is booked to. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>

#include "core/ask/LibraryAskAnswer.h"
#include "core/ask/LibraryAskPrompt.h"
#include "core/base/UUID.h"
#include "core/model/ModelChoice.h"

namespace nolt::LibraryAskFlow {

// "Sends your question and 3 excerpts from 2 meetings (~4,210 characters) to OpenAI · gpt-4o."
// (with a sentence on meeting material when a source is one); none for a provider that keeps
// the data on this computer.
std::optional<std::string> offDeviceNotice(const ModelChoice& choice, const LibraryAskPrompt::Built& built);

// The meeting of the first cited source, else of the first source; none without sources.
std::optional<UUID> usageMeetingID(const LibraryAskAnswer& answer, const LibraryAskPrompt::Built& built);

}  // namespace nolt::LibraryAskFlow
