// The system's deep links to a meeting: "nolt://meeting/<meeting id>", optionally pointing at a
// moment of its recording with the query item "t" in seconds ("nolt://meeting/<id>?t=12.5").
// Links are written into Markdown, reminders and assistant results; the app's link handler
// reads the meeting and the time back. Other query items (a reminder's "followUp") are ignored.
//
// The readers are strict and total: anything that is not exactly such a link gives nothing,
// never an error. Texts never depend on the process locale. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/UUID.h"

namespace nolt::NoltLink {

inline constexpr std::string_view scheme = "nolt";

// The link to a meeting, its identifier upper-case. A time that is finite and not negative adds
// "?t=" and the seconds: whole values without a point ("t=12"), others with one decimal
// ("t=12.5"; 12.96 gives "t=13.0"). Any other time, or none, gives a link without a query.
std::string meeting(const UUID& meetingID, std::optional<double> seconds = std::nullopt);

// The meeting a link names: scheme "nolt" and host "meeting" in any letter case, and a path of
// exactly one component (separators aside, so a trailing "/" is fine) that is a UUID in either
// letter case. The query is not looked at.
std::optional<UUID> meetingID(std::string_view url);

// The time a meeting link carries: the value of its first query item named exactly "t",
// percent-decoded, read in full as a C-locale floating-point number (nothing before or after
// it, not even a space; out of the double's range does not read), finite and not negative.
// Nothing for a URL that is not a meeting link, and nothing when that first "t" has no value
// or a bad one, whatever later items hold.
std::optional<double> seconds(std::string_view url);

// The percent-decoded value of a meeting link's first query item named exactly `name`; nothing
// when the URL is not a meeting link, the item is missing, or that first one has no value.
std::optional<std::string> queryItem(std::string_view url, std::string_view name);

}  // namespace nolt::NoltLink
