// The app's check that nolt-mcp starts and speaks the protocol: it starts the program with
// pipes, sends "initialize", the initialized notification and "tools/list" at once, and waits
// for the answers up to a time-out. It returns what the program reported or one of five
// failures, each with a sentence for the person.
//
// run() blocks the calling thread for up to the time-out plus 2 s of clean-up; call it from a
// background thread. Free functions and plain values.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"

namespace nolt::MCPHandshake {

struct Result {
    std::string serverName;
    std::string serverVersion;
    std::string protocolVersion;
    std::vector<std::string> toolNames;
    double elapsed = 0;  // seconds
    bool operator==(const Result&) const = default;
};

struct Failure {
    enum class Kind { missing, launch, timedOut, exited, badResponse };
    Kind kind = Kind::missing;
    // The program's path (missing), the launch error (launch) or what was wrong (badResponse).
    std::string text;
    // The standard error captured (timedOut, exited).
    std::string standardError;
    // The exit status (exited): -1 while the program still runs.
    std::int32_t status = 0;

    // The sentence shown to the person.
    std::string message() const;
    bool operator==(const Failure&) const = default;
};

// `files` tells whether `executable` is a program this process may start.
[[nodiscard]] std::expected<Result, Failure> run(FileSystem& files, const std::filesystem::path& executable,
                                                 const std::vector<std::string>& arguments,
                                                 const std::optional<std::map<std::string, std::string>>& environment,
                                                 std::chrono::milliseconds timeout);

}  // namespace nolt::MCPHandshake
