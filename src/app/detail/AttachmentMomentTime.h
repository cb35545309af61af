// Reads the moment time a person types for a material's link to a recording: seconds ("90",
// "85.5"), minutes and seconds ("1:30", "01:25.5") or hours, minutes and seconds ("1:02:03").
// Only ASCII digits and points, at most three fields, no empty field, only the last field with
// a fraction, every field after the first below 60; anything else (signs, exponents, commas,
// inner spaces) is refused. Also the text a stored moment is shown with ("90.0", "85.5").
//
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::AttachmentMomentTime {

// The time in seconds, or none when the text is not a valid time.
std::optional<double> parse(std::string_view text);

// The shortest decimal text that reads back to `seconds`, with ".0" on whole numbers.
std::string text(double seconds);

}  // namespace nolt::AttachmentMomentTime
