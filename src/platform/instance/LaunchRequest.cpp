#include "platform/instance/LaunchRequest.h"

#include <algorithm>

namespace nolt {

namespace {

bool isLink(std::string_view argument) {
    constexpr std::string_view prefix = "nolt:";
    if (argument.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), argument.begin(), [](char a, char b) {
        return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
    });
}

}  // namespace

LaunchRequest LaunchRequest::fromArguments(std::span<const std::string> arguments) {
    LaunchRequest request;
    for (const std::string& argument : arguments) {
        if (argument == "--start-notes") {
            request.actions.emplace_back(startNotes);
        } else if (argument == "--stop-notes") {
            request.actions.emplace_back(stopNotes);
        } else if (isLink(argument)) {
            request.links.push_back(argument);
        } else {
            request.unknown.push_back(argument);
        }
    }
    return request;
}

}  // namespace nolt
