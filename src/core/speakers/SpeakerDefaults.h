// Default values of the speakers and people model. Defaults that are not listed are empty
// values. Compile-time constants; any thread.
#pragma once

namespace nolt::SpeakerDefaults {

namespace PeopleContinuity {
// The `limit` argument of passages.
inline constexpr int passagesLimit = 100;
}  // namespace PeopleContinuity

}  // namespace nolt::SpeakerDefaults
