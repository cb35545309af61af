// The processing texts say that the work so far is saved ("Your transcript and rough notes are
// saved."). withdrawn() takes that claim out of a text for a meeting whose last write failed:
// a failure stored on the meeting loses the sentence (the library row and the detail mark the
// meeting as not saved, and the mark goes once a retry writes it), and the writer fallback's
// question, asked there and then, says that the work is not saved yet. A text without a claim
// comes back as it is. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::SavedWorkClaim {

std::string withdrawn(std::string_view text);

}  // namespace nolt::SavedWorkClaim
