// Which statements of a meeting's AI notes a person confirmed against the recording, from the
// library index's read-only projection of the meeting, and the two texts shown wherever a
// passage is shown: the clock text of a meeting time and the label of a passage's track.
// Free functions of their arguments; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::ClaimVerification {

// "mm:ss" below an hour, "h:mm:ss" from an hour on; the fraction is dropped and a negative
// time counts as 0; "Time unavailable" for a time that is not finite or too large.
std::string clock(double seconds);

}  // namespace nolt::ClaimVerification
