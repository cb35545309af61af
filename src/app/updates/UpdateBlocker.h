// Which activity holds an update back first, and the words that go with it: the log reason,
// the waiting message shown while a ready update waits, and the word that ends the sentence of
// a deferred check. A recording comes before processing, processing before the private note
// writer. Plain values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/pipeline/UpdateActivity.h"
#include "core/diagnostics/ConstantText.h"

namespace nolt {

enum class UpdateBlocker { recording, processing, privateWriter };

namespace UpdateBlockers {

// The first blocker of a busy activity; none when it is idle.
std::optional<UpdateBlocker> first(const UpdateActivity& activity);

// "recording" for a recording, "busy" otherwise.
ConstantText logReason(UpdateBlocker blocker);
// "Update ready — installs when this recording ends." and its siblings.
std::string_view waitingMessage(UpdateBlocker blocker);
// "Nolt checks for updates after this recording finishes." or "... this work finishes."
std::string deferralSentence(UpdateBlocker blocker);

}  // namespace UpdateBlockers

}  // namespace nolt
