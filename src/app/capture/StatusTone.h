// The colours the capture views give a status: the platform's green, orange, red and yellow,
// or the secondary (muted) colour of plain text. The views map them to the theme's colours.
#pragma once

namespace nolt {

enum class StatusTone { green, orange, red, yellow, secondary };

}  // namespace nolt
