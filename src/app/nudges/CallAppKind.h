// The kinds of call app that call detection knows, stored by their texts: "zoom", "teams",
// "faceTime", "slack", "webex", "browser" (a browser during a scheduled video meeting),
// "discord". Plain functions: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace nolt {

enum class CallAppKind { zoom, teams, faceTime, slack, webex, browser, discord };

std::string_view storedText(CallAppKind kind);
std::optional<CallAppKind> callAppKindFromStoredText(std::string_view text);

}  // namespace nolt
