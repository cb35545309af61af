// How the title of a meeting received from a recorder device is shown: whether it still carries
// a device default title ("iPhone recording", "Watch recording", or one beginning "iPhone · " or
// "Watch · "), and the title to show, in which a plain default title becomes the device word
// and the start time in the person's locale and time zone. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/model/Meeting.h"
#include "core/text/TimeZone.h"

namespace nolt::RecordingTitlePresentation {

bool isDefault(const Meeting& meeting);

// The stored title, except a plain default title of a recorder meeting, shown dated.
std::string displayTitle(const Meeting& meeting, std::string_view locale, const TimeZone& zone);
std::string displayTitle(const Meeting& meeting);

}  // namespace nolt::RecordingTitlePresentation
