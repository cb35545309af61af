// The sentences the consent actions show in the model's alert: after removing the other
// participants' audio (with its counts, the follow-ups it caused and the files it could not
// delete), and after a discarded recording. Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/guards/ConsentRemoval.h"

namespace nolt::ConsentAlerts {

inline constexpr std::string_view markerAudioUnavailable = "The audio around this moment is not available.";

std::string removed(const ConsentRemovalReport& report);
std::string removalFailed(std::string_view reason);
std::string discarded(const std::vector<std::string>& failures);

}  // namespace nolt::ConsentAlerts
