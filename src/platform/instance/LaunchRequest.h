// What one launch of the app asks for on its command line: the "nolt://" links to open and the
// verbs to run ("--start-notes", "--stop-notes"). A second launch hands the request to the
// instance that already runs; the first one carries it out itself. Plain value; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct LaunchRequest {
    // Actions as the running instance receives them (org.freedesktop.Application's action names).
    static constexpr std::string_view startNotes = "start-notes";
    static constexpr std::string_view stopNotes = "stop-notes";

    std::vector<std::string> links;
    std::vector<std::string> actions;
    // Arguments that are neither a link nor a known verb, kept so the caller can report them.
    std::vector<std::string> unknown;

    // Reads the arguments after the program name. A link is any argument whose scheme is "nolt"
    // in any letter case; what it names is the app model's business.
    static LaunchRequest fromArguments(std::span<const std::string> arguments);

    bool empty() const { return links.empty() && actions.empty(); }
    bool operator==(const LaunchRequest&) const = default;
};

}  // namespace nolt
