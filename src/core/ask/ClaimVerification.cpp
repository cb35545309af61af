#include "core/ask/ClaimVerification.h"

#include "core/diagnostics/AudioTimeText.h"

namespace nolt::ClaimVerification {

std::string clock(double seconds) { return AudioTimeText::clock(seconds, true); }

}  // namespace nolt::ClaimVerification
