// Finds the join link of a video call (Zoom, Google Meet, Microsoft Teams, Webex) in the free
// text of an event (location, notes, description) or classifies a join address that a
// calendar service supplies in a field of its own.
//
// Four case-insensitive patterns (JoinLinkScanner.h), each "https://" plus the service's public
// join host and its join paths, are searched in the order zoom, meet, teams, webex; the match
// that starts earliest in the text wins, the earlier pattern on a tie. A match loses trailing ".,;:!?]>"
// characters, and "&amp;" in the text reads as "&" (links in HTML descriptions).
//
// Stateless functions: any thread.
#pragma once

#include "core/calendar/ConferenceLink.h"

#include <optional>
#include <span>
#include <string_view>

namespace nolt::ConferenceLinkDetector {

// The link found in `text`, or none.
std::optional<ConferenceLink> detect(std::string_view text);

// The link of the first text that yields one, skipping absent and empty texts; a later text
// is not searched once an earlier one yields a link.
std::optional<ConferenceLink> detect(std::span<const std::optional<std::string_view>> texts);

// A join address: trimmed, it must be an http or https URL. A recognised service gets its
// kind (the matched part of the address); any other web address is kept whole as `other`.
// Nothing for another scheme, an empty text or none.
std::optional<ConferenceLink> linkForJoinURL(std::optional<std::string_view> address);

}  // namespace nolt::ConferenceLinkDetector
