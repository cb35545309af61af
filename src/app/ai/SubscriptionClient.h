// Writes notes through the command-line tool of the person's own AI subscription instead of an
// API key: Claude Code for a Claude plan, Codex for a ChatGPT plan. For one request it finds
// the tool, refuses to go on unless the tool is signed in with a subscription (so that nothing
// is billed to an API key or a cloud account by surprise), runs one non-interactive request
// with the instructions as the last argument and the material on standard input, and reads the
// answer and the token counts from the tool's JSON.
//
// Each run gets a fresh private working folder "<temp>/Nolt-<UUID>", removed only once the tool
// has ended. The tool leads a process group of its own: a run past its time-out, or stopped,
// ends the whole group and reaps the tool, so nothing it started lives on. The tool's
// environment is this process's without the variables that would point it at an API key.
//
// Threads: run() and enhance() are Tasks awaited on any loop; each run blocks one thread of the
// given pool for at most its time-out. The other operations are pure (any thread). The pool
// and the file system must outlive every run.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "app/ai/BridgeError.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class SubscriptionClient {
public:
    // What one finished run of a tool wrote; output that is not UTF-8 reads as empty text.
    struct CLIOutput {
        std::int32_t exitCode = 0;
        std::string output;
        std::string errorOutput;

        bool operator==(const CLIOutput&) const = default;
    };

    // What Claude Code reports as "authMethod" when signed in with a Claude subscription.
    static constexpr std::string_view claudeSubscriptionSignIn = "claude.ai";
    // Seconds a sign-in check and a note run may take; a time-out states the limit that ended it.
    static constexpr double statusTimeout = 15;
    static constexpr int noteMinutes = 5;
    static constexpr double noteTimeout = noteMinutes * 60;
    // What one command-line argument may hold on Linux, its terminating NUL included
    // (MAX_ARG_STRLEN), in KiB: the limit instructions too long are refused by and told of.
    static constexpr std::size_t argumentLimitKiB = 128;

    SubscriptionClient(ThreadPool& pool, FileSystem& files);

    // The executable: the override when it is not blank (a leading "~" is the home folder; no
    // search follows), else the first executable "<folder>/<command>" of ~/.local/bin,
    // /opt/homebrew/bin, /usr/local/bin and the absolute folders of PATH, in that order.
    [[nodiscard]] std::expected<std::filesystem::path, BridgeError> resolve(std::string_view command,
                                                                            const std::string& override) const;

    // Runs the tool once in a fresh working folder; `input`, when given, is written to its
    // standard input, which is closed at once in every case. Past `timeout` seconds the tool is
    // ended (timedOut); a stop of the awaiting task ends it too (stopped).
    Task<std::expected<CLIOutput, BridgeError>> run(std::filesystem::path executable, std::string name,
                                                    std::vector<std::string> arguments,
                                                    std::optional<std::string> input, double timeout);

    // Whether a status run says the tool is signed in with a subscription.
    static bool authenticated(const CLIOutput& status, AIProvider provider);
    [[nodiscard]] static std::expected<AIResult, BridgeError> parseClaude(std::string_view output);
    [[nodiscard]] static std::expected<AIResult, BridgeError> parseCodex(std::string_view output);

    // Writes with the tool of `choice` (Claude Code for claudeSubscription, else Codex);
    // `override` is this computer's path setting for that tool (empty: searched for).
    Task<std::expected<AIResult, AIError>> enhance(std::string prompt, std::string content, ModelChoice choice,
                                                   std::string override);

private:
    ThreadPool& pool_;
    FileSystem& files_;
};

}  // namespace nolt
