// The join links of the four video services, found by a plain scan that matches exactly as
// these case-insensitive ICU patterns would, without a regular-expression matcher for each
// search:
//
//   zoom   https://(?:[a-z0-9-]+\.)?zoom(?:gov)?\.(?:us|com)/(?:j|my|s|w|wc/join)/[^\s<>"'()]+
//   meet   https://meet\.google\.com/[a-z]{3}-[a-z]{4}-[a-z]{3}(?:\?[^\s<>"'()]*)?
//   teams  https://teams\.(?:microsoft|live)\.com/(?:l/meetup-join|meet|v2/\?meetingjoin)[^\s<>"'()]*
//   webex  https://[a-z0-9-]+\.webex\.com/(?:meet|join|[a-z0-9-]+/j\.php|wbxmjs/joinservice)[^\s<>"'()]*
//
// Case-insensitive as ICU is: ASCII letters in either case, and the two characters that fold
// onto them, the Kelvin sign for "k" and the long s for "s". \s is Unicode white space.
//
// Pure functions: any thread.
#pragma once

#include "core/calendar/ConferenceLink.h"
#include "core/text/TextRange.h"

#include <optional>
#include <string_view>

namespace nolt::JoinLinkScanner {

// The leftmost match of the pattern of `kind` in `text`; none for `other`, which has none.
std::optional<TextRange> firstMatch(ConferenceLink::Kind kind, std::string_view text);

}  // namespace nolt::JoinLinkScanner
