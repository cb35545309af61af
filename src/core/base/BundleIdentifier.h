// The application's reverse-DNS identity, "app.nolt.Nolt", from which queue labels, keychain
// service names, D-Bus names and the desktop file derive. Pure values: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::BundleIdentifier {

inline constexpr std::string_view value = "app.nolt.Nolt";

// The identifier followed by `suffix` as given, which carries its own leading "."
// (followedBy(".diagnostic-log") is "app.nolt.Nolt.diagnostic-log").
std::string followedBy(std::string_view suffix);

}  // namespace nolt::BundleIdentifier
