// The texts of the Settings window's privacy tab: the usage-count switch and what it means, the
// disclosure of what is shared (an example of one count exactly as it would be sent, a finished
// note writing on this computer's own writer, as compact JSON with sorted keys, and where counts
// go), the line of the last accepted send, the link to the privacy page, and the switch that lets
// indexed meeting materials into AI note requests. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/settings/UsageMetrics.h"

namespace nolt::PrivacySettingsText {

inline constexpr std::string_view heading = "Help improve Nolt";
inline constexpr std::string_view switchTitle = "Share anonymous usage counts";
inline constexpr std::string_view explanation =
    "Off until you choose it. Nolt shares a one-time opt-in count and coarse results for recordings, transcription, "
    "notes, and calendar connections. No meeting content, account address, device ID, or diagnostic log is sent. You "
    "can turn it off anytime.";
inline constexpr std::string_view exampleHeading = "View what is shared";
inline constexpr std::string_view destination =
    "Counts are sent to nolt.app over HTTPS. Failed requests are dropped. Cloudflare sees your IP to deliver the "
    "request, but Nolt does not put it in usage reports.";
inline constexpr std::string_view linkTitle = "Read the privacy policy";
inline constexpr std::string_view materialsHeading = "Privacy";
inline constexpr std::string_view materialsTitle = "Include indexed meeting materials when creating AI notes";
// States how much material text a request takes (MeetingMaterialText::promptBudgetCharacters).
std::string materialsCaption();

// "Last sent: notes_finished · 17 Dec 2026, 20:15", or empty before anything was sent.
std::string lastSentLine(const std::optional<std::string>& lastSent);
// "Example: " and the body of a finished note writing with the local writer that succeeded, as
// this build would send it, compact with sorted keys; only "Example: " when it cannot be made.
std::string exampleLine(const UsageMetrics::Build& build);

}  // namespace nolt::PrivacySettingsText
