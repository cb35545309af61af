// The errors of the built-in note writer, each with the one sentence the person sees
// (message()). `cancelled` stands for a stop of the job that waited: the AI client turns it
// into its own stop, never into a sentence. A plain value.
#pragma once

#include "core/process/ExitStatus.h"
#include "llmprotocol/LLMErrorCode.h"

#include <string>

namespace nolt {

struct EmbeddedWriterError {
    enum class Kind {
        helperCrashed,       // `text`: how the helper ended (exitDetail), may be empty
        timedOut,            // `text`: what the helper was doing
        helper,              // `code` and `text`: the helper's own error and message
        modelNotDownloaded,  // `text`: the model's display name
        helperMissing,
        incompatibleHelper,
        launchFailed,  // `text`: the system's sentence for the failed start
        cancelled,
    };

    Kind kind = Kind::helperCrashed;
    std::string text;
    LLMErrorCode code = LLMErrorCode::generationFailed;

    static EmbeddedWriterError helperCrashed(std::string detail) { return {Kind::helperCrashed, std::move(detail)}; }
    static EmbeddedWriterError timedOut(std::string what) { return {Kind::timedOut, std::move(what)}; }
    static EmbeddedWriterError helper(LLMErrorCode code, std::string message) {
        return {Kind::helper, std::move(message), code};
    }
    static EmbeddedWriterError modelNotDownloaded(std::string name) {
        return {Kind::modelNotDownloaded, std::move(name)};
    }
    static EmbeddedWriterError of(Kind kind) { return {kind, {}}; }

    std::string message() const;

    bool operator==(const EmbeddedWriterError&) const = default;
};

// How the helper ended, in words: "stopped", "killed by the system, usually for memory",
// "signal N", "exit N", or empty for a clean exit.
std::string exitDetail(const ExitStatus& status);

}  // namespace nolt
