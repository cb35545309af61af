// What a failed assistant tool answers: a message for the assistant to read and act on (an
// argument error, a missing meeting, changes turned off), or a failure of the library underneath
// (the index could not be read), which the server words itself and logs.
// Plain value; any thread.
#pragma once

#include <string>

namespace nolt {

struct AssistantToolError {
    enum class Kind { tool, library };
    Kind kind = Kind::tool;
    // The whole sentence for `tool`; the underlying error's description for `library`.
    std::string message;

    static AssistantToolError tool(std::string message) { return {Kind::tool, std::move(message)}; }
    static AssistantToolError library(std::string description) { return {Kind::library, std::move(description)}; }
    bool operator==(const AssistantToolError&) const = default;
};

}  // namespace nolt
