// The texts of the Settings window's privacy tab: the usage-count switch and what it means,
// the line that says what was last sent, and an example of one count exactly as it would be
// sent (a finished note writing on this computer's own writer), shown as JSON with sorted keys,
// and the link to the privacy page. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/shell/UsageMetrics.h"

namespace nolt::PrivacySettingsText {

inline constexpr std::string_view heading = "Anonymous usage counts";
inline constexpr std::string_view switchTitle = "Share anonymous usage counts";
inline constexpr std::string_view explanation =
    "When this is on, Nolt sends a small count when a recording, a transcription or the notes finish: which kind of "
    "engine ran and whether it worked. Nothing about your meetings is sent: no titles, names, text, paths or errors. "
    "Nothing is sent while this is off.";
inline constexpr std::string_view exampleHeading = "Example of what is sent";
inline constexpr std::string_view linkTitle = "Privacy policy";

// "Last sent: notes_finished · 17 Dec 2026, 20:15", or "Nothing sent yet".
std::string lastSentLine(const std::optional<std::string>& lastSent);
// The body of a finished note writing with the local writer that succeeded, as this build
// would send it, in pretty JSON with sorted keys.
std::string exampleBody(const UsageMetrics::Build& build);

}  // namespace nolt::PrivacySettingsText
