// The deep link that opens a meeting in Nolt, optionally at a time: "nolt://meeting/<UUID>"
// and, for finite seconds that are not negative, "?t=" with the seconds written whole ("%.0f")
// when they are whole and with one decimal ("%.1f") otherwise. Pure function: any thread.
#pragma once

#include "core/base/UUID.h"

#include <optional>
#include <string>

namespace nolt::MeetingLink {

std::string to(const UUID& meeting, std::optional<double> seconds = std::nullopt);

}  // namespace nolt::MeetingLink
