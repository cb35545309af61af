// Why a subscription tool (Claude Code, Codex) gave no answer: each case carries the name to
// show and has one sentence for the person (message()). A working folder that could not be
// made and a tool that could not be started keep the file layer's and the process layer's own
// error, whose sentences are shown unchanged. A plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/files/FileError.h"
#include "core/process/ChildProcessError.h"

namespace nolt {

struct BridgeError {
    enum class Kind {
        missingCLI,           // no executable found; `name` is the command searched for
        wrongAuthentication,  // not signed in with a subscription
        timedOut,
        failed,  // the tool ended with `exitCode`
        invalidOutput,
        // The instructions exceed what one command-line argument may hold.
        promptTooLong,
        stopped,        // the awaiting task was stopped
        workingFolder,  // see `fileError`
        launch,         // see `launchError`
    };

    Kind kind = Kind::invalidOutput;
    std::string name;
    std::int32_t exitCode = 0;
    std::optional<FileError> fileError;
    std::optional<ChildProcessError> launchError;
    // timedOut: the time limit that ended the run, in seconds.
    double limitSeconds = 0;

    static BridgeError of(Kind kind, std::string name) { return BridgeError{.kind = kind, .name = std::move(name)}; }
    static BridgeError failed(std::string name, std::int32_t exitCode);
    static BridgeError timedOut(std::string name, double limitSeconds);

    std::string message() const;
    // A timedOut run's limit as a sentence says it: "five minutes" for a whole number of
    // minutes, else "15 seconds".
    std::string limitText() const;

    bool operator==(const BridgeError&) const = default;
};

}  // namespace nolt
