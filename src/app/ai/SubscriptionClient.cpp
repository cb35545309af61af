/*
 * Runs a subscription tool as a child process and turns what it prints into a note. enhance drives
 * the whole path: it checks the model name, finds the executable with resolve, runs the tool's
 * status command, and starts the note run only when authenticated accepts that status. Both runs
 * go through run, which hands runBlocking to a pool thread so that the awaiting loop stays free.
 * The arguments from noteArguments select the output format that parseClaude or parseCodex
 * expects, so each must change together with its parser.
 */
#include "app/ai/SubscriptionClient.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "app/ai/ModelName.h"
#include "core/async/Awaitables.h"
#include "core/base/UUID.h"
#include "core/json/JSONDocument.h"
#include "core/process/ChildProcess.h"
#include "core/text/CaseMapping.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace nolt {
namespace {

using namespace std::chrono_literals;
using Kind = BridgeError::Kind;
using Clock = std::chrono::steady_clock;

// Variables that would make a tool bill an API key or a cloud account instead of the plan.
constexpr std::array kRemovedVariables = {
    "ANTHROPIC_API_KEY",
    "ANTHROPIC_AUTH_TOKEN",
    "ANTHROPIC_BASE_URL",
    "CLAUDE_CODE_OAUTH_TOKEN",
    "CLAUDE_CODE_OAUTH_REFRESH_TOKEN",
    "CLAUDE_CODE_USE_BEDROCK",
    "CLAUDE_CODE_USE_VERTEX",
    "CLAUDE_CODE_USE_FOUNDRY",
    "OPENAI_API_KEY",
    "CODEX_API_KEY",
    "CODEX_ACCESS_TOKEN",
    "OPENAI_BASE_URL",
};

// How long the outputs may stay open after the tool ended (a helper it left behind).
constexpr auto kOutputGrace = 5s;
// How often a running tool is checked for a stop of the awaiting task.
constexpr auto kStopCheck = 100ms;

// What differs between the tools before a note is written: the file name resolve looks for, the
// name error messages show, and the arguments that ask for the sign-in state.
struct Tool {
    std::string_view command;
    std::string_view name;
    std::vector<std::string> statusArguments;
};

// The tools are function-local statics, so the returned reference stays valid while enhance is
// suspended between its runs. A provider other than claudeSubscription gets Codex.
const Tool& toolFor(AIProvider provider) {
    static const Tool claude{"claude", "Claude Code", {"auth", "status"}};
    static const Tool codex{"codex", "Codex", {"login", "status"}};
    return provider == AIProvider::claudeSubscription ? claude : codex;
}

// Builds the arguments of the note run, with the prompt last. The material is not among them: it
// goes to standard input, where the size limit of a single argument does not apply.
std::vector<std::string> noteArguments(AIProvider provider, const std::string& model, std::string prompt) {
    if (provider == AIProvider::claudeSubscription) {
        // "--output-format json" makes the tool print one JSON document, which parseClaude parses
        // whole.
        return {"--safe-mode",
                "--tools",
                "",
                "--disallowedTools",
                "mcp__*",
                "--no-session-persistence",
                "--output-format",
                "json",
                "--model",
                model,
                "--max-turns",
                "1",
                "-p",
                std::move(prompt)};
    }
    // "--json" makes the tool print one JSON event per line, which parseCodex reads line by line.
    return {"exec",
            "--ephemeral",
            "--skip-git-repo-check",
            "--sandbox",
            "read-only",
            "--ignore-user-config",
            "--ignore-rules",
            "--json",
            "--model",
            model,
            std::move(prompt)};
}

std::vector<std::string> toolEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        // Entries have the form NAME=value, and the whole name is compared: "OPENAI_API_KEY=x" is
        // left out, while "OPENAI_API_KEY_FILE=x" would be passed on. An entry without "=" is
        // compared in full.
        const std::string_view name = variable.substr(0, variable.find('='));
        if (std::ranges::find(kRemovedVariables, name) == kRemovedVariables.end()) environment.emplace_back(variable);
    }
    return environment;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return home ? home : "";
}

// Output is kept or dropped as a whole. Dropped output then fails later as unreadable JSON or as a
// missing sign-in, not as an error of the run itself.
std::string decoded(std::string bytes) { return Utf8::isValid(bytes) ? std::move(bytes) : std::string(); }

// A missing member, one that is not an integer literal and one that int64() refuses all give none,
// so an odd token count never spoils an answer.
std::optional<std::int64_t> integerMember(const JSONObject& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || !member->isIntegerLiteral()) return std::nullopt;
    auto value = member->int64();
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

// Returns a view, not a copy. A caller that keeps the text copies it while the document is still
// alive, as both parsers do.
std::optional<std::string_view> textMember(const JSONObject& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->kind() != JSONKind::string) return std::nullopt;
    return member->string().value();
}

// Blocks the calling thread for the whole run: a fresh working folder, the tool started in its
// own process group, input written and closed, the end awaited, both outputs read whole. The
// ChildProcess ends and reaps the tool's group on every path before the folder is removed.
[[nodiscard]] std::expected<SubscriptionClient::CLIOutput, BridgeError> runBlocking(
    FileSystem& files, const std::filesystem::path& executable, const std::string& name,
    std::vector<std::string> arguments, const std::optional<std::string>& input, double timeout, std::stop_token stop) {
    // Checked before anything is created on disk. The limit counts the terminating NUL, hence
    // ">=": 131071 bytes pass, and 131072 are refused because the NUL would make them 131073.
    for (const std::string& argument : arguments) {
        if (argument.size() >= SubscriptionClient::argumentLimitKiB * 1024)
            return std::unexpected(BridgeError::of(Kind::promptTooLong, name));
    }
    std::error_code noTemporary;
    // This overload reports a failure through the error code instead of throwing, and the fallback
    // below takes over.
    std::filesystem::path temporary = std::filesystem::temp_directory_path(noTemporary);
    if (noTemporary) temporary = "/tmp";
    // The random part keeps runs that overlap in separate folders, so the clean-up of one cannot
    // remove the folder of another.
    const std::filesystem::path folder = temporary / ("Nolt-" + UUID::random().text());
    // Mode 0700 gives access to the owner alone. The file system's own error travels along in
    // fileError.
    if (auto made = files.createFolder(folder, 0700); !made) {
        BridgeError error = BridgeError::of(Kind::workingFolder, name);
        error.fileError = made.error();
        return std::unexpected(std::move(error));
    }
    // One deadline covers both writing the input and waiting for the end, so a slow write shortens
    // the wait. The steady clock keeps it unaffected by changes of the system time.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    // The run sits in a lambda called on the spot so that each return inside it, error or not,
    // destroys the child first and then reaches the removal of the folder after it.
    auto outcome = [&]() -> std::expected<SubscriptionClient::CLIOutput, BridgeError> {
        auto child = ChildProcess::spawn({.program = executable.string(),
                                          .arguments = std::move(arguments),
                                          .environment = toolEnvironment(),
                                          .workingDirectory = folder,
                                          .ownProcessGroup = true});
        if (!child) {
            // Arguments that each passed the check above can still exceed the system's limit on
            // arguments and environment together, which the launch reports as E2BIG. It is the
            // same problem for the person, so it gets the same error.
            if (child.error().errorNumber == E2BIG) return std::unexpected(BridgeError::of(Kind::promptTooLong, name));
            BridgeError error = BridgeError::of(Kind::launch, name);
            error.launchError = child.error();
            return std::unexpected(std::move(error));
        }
        // Never negative: past the deadline it gives zero, so a call that receives it does not
        // wait.
        auto remaining = [&] {
            return std::max(ChildProcess::Duration{0},
                            std::chrono::duration_cast<ChildProcess::Duration>(deadline - Clock::now()));
        };
        if (input) {
            // A tool that does not read its input (or ends early) is not an error of the run.
            auto written = child->writeInput(*input, remaining());
            if (!written && written.error().kind == ChildProcessError::Kind::timedOut) {
                return std::unexpected(BridgeError::timedOut(name, timeout));
            }
        }
        // Done without input as well: a tool that reads standard input to its end would otherwise
        // wait there until the time-out.
        child->closeInput();
        while (true) {
            // Waits in slices, because a stop request does not wake this wait. A slice is 100 ms,
            // or less near the end: with 40 ms left it is 40 ms.
            auto ended = child->wait(std::min(remaining(), ChildProcess::Duration{kStopCheck}));
            if (ended) break;
            // Tested after the wait, so a tool that has already ended counts as finished even when
            // a stop or the deadline arrives at the same moment.
            if (stop.stop_requested()) return std::unexpected(BridgeError::of(Kind::stopped, name));
            if (Clock::now() >= deadline) return std::unexpected(BridgeError::timedOut(name, timeout));
        }
        auto output = child->readAllOutput(kOutputGrace);
        auto errorOutput = child->readAllErrorOutput(kOutputGrace);
        // An output that cannot be read to its end within the grace period makes the run a
        // time-out, rather than passing on a text that may be cut off.
        if (!output || !errorOutput) return std::unexpected(BridgeError::timedOut(name, timeout));
        // The loop above is left normally only after a successful wait, so there is a status to
        // read. The exit code comes first, then the signal number, then -1: a tool ended by signal
        // 9 gives 9, which enhance treats as a failure like any other nonzero code.
        const ExitStatus status = *child->exitStatus();
        // A tool ended by a signal reports the signal's number, as a shell's status would not.
        return SubscriptionClient::CLIOutput{.exitCode = status.code.value_or(status.signal.value_or(-1)),
                                             .output = decoded(std::move(*output)),
                                             .errorOutput = decoded(std::move(*errorOutput))};
    }();
    (void)files.removeTree(folder);
    // A folder that could not be removed does not change the result of the run.
    return outcome;
}

}  // namespace

SubscriptionClient::SubscriptionClient(ThreadPool& pool, FileSystem& files) : pool_(pool), files_(files) {}

// Gathers the candidate paths in order of preference and returns the first that is an executable
// file. A folder listed twice does no harm, since the search stops at the first match.
std::expected<std::filesystem::path, BridgeError> SubscriptionClient::resolve(std::string_view command,
                                                                              const std::string& override) const {
    std::vector<std::filesystem::path> candidates;
    if (!Whitespace::trimmed(override).empty()) {
        // Only the "~" itself is replaced: with HOME=/home/me, "~/bin/claude" becomes
        // "/home/me/bin/claude".
        candidates.emplace_back(override.starts_with('~') ? homeFolder() + override.substr(1) : override);
    } else {
        // These folders come before PATH, so a tool installed there is found even when PATH does
        // not name them, and wins over one that PATH would lead to.
        for (std::string folder :
             {homeFolder() + "/.local/bin", std::string("/opt/homebrew/bin"), std::string("/usr/local/bin")}) {
            candidates.emplace_back(folder + "/" + std::string(command));
        }
        const char* path = std::getenv("PATH");
        // Walks PATH one entry at a time. An unset or empty PATH skips the loop, and the last
        // entry, which has no colon after it, empties the rest and ends it. From "/usr/bin::tools"
        // only "/usr/bin" becomes a candidate.
        for (std::string_view rest = path ? path : ""; !rest.empty();) {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            // A relative entry would resolve against whatever folder the app runs in.
            if (folder.starts_with('/')) candidates.emplace_back(std::string(folder) + "/" + std::string(command));
        }
    }
    for (const std::filesystem::path& candidate : candidates) {
        if (files_.isExecutableFile(candidate)) return candidate;
    }
    // Also the result when an override names something that is not executable: it was the sole
    // candidate, so a wrong setting shows up as an error instead of quietly using another copy.
    return std::unexpected(BridgeError::of(Kind::missingCLI, std::string(command)));
}

// The parameters are taken by value because the job outlives the call that started it: they move
// into the closure and stay there until the pool thread is done.
Task<std::expected<SubscriptionClient::CLIOutput, BridgeError>> SubscriptionClient::run(
    std::filesystem::path executable, std::string name, std::vector<std::string> arguments,
    std::optional<std::string> input, double timeout) {
    // Bound to a variable first: g++ 12 moves a lambda with init captures bitwise when it is
    // written inside the co_await expression.
    auto job = [&files = files_, executable = std::move(executable), name = std::move(name),
                arguments = std::move(arguments), input = std::move(input), timeout](std::stop_token stop) mutable {
        // The arguments are moved out of the closure, which is why the lambda is mutable and can
        // serve for a single run.
        return runBlocking(files, executable, name, std::move(arguments), input, timeout, std::move(stop));
    };
    auto outcome = co_await runOn(pool_, std::move(job));
    co_return outcome;
}

// Being signed in is not enough, it has to be with a subscription. Output that cannot be
// understood counts as not signed in, so doubt stops the request.
bool SubscriptionClient::authenticated(const CLIOutput& status, AIProvider provider) {
    if (provider == AIProvider::claudeSubscription) {
        auto document = JSONDocument::parse(status.output);
        if (!document) return false;
        auto object = document->root().object();
        if (!object) return false;
        const std::optional<JSONElement> loggedIn = object->find("loggedIn");
        const bool signedIn = loggedIn && loggedIn->kind() == JSONKind::boolean && loggedIn->boolean().value();
        // A missing or non-text "authMethod" is an empty optional, which never equals the expected
        // text. A login of another kind is refused even though "loggedIn" is true.
        return signedIn && textMember(*object, "authMethod") == claudeSubscriptionSignIn;
    }
    // Both streams are searched, so it does not matter which one the tool writes its status to.
    // Both sides are case-folded, so a change of capitals does not matter either; a change of
    // wording would.
    const std::string text = CaseMapping::caseFolded(status.output + status.errorOutput);
    return text.find(CaseMapping::caseFolded("Logged in using ChatGPT")) != std::string::npos;
}

// Needs a JSON object with a non-empty "result" text; anything else is invalidOutput. The text is
// copied because the document ends with this function.
std::expected<AIResult, BridgeError> SubscriptionClient::parseClaude(std::string_view output) {
    const auto invalid = std::unexpected(BridgeError::of(Kind::invalidOutput, "Claude Code"));
    auto document = JSONDocument::parse(output);
    if (!document) return invalid;
    auto object = document->root().object();
    if (!object) return invalid;
    const std::optional<std::string_view> result = textMember(*object, "result");
    if (!result || result->empty()) return invalid;
    AIResult answer{.text = std::string(*result)};
    // Token counts are extra: without a "usage" object both stay unset and the answer still
    // stands.
    if (const std::optional<JSONElement> usage = object->find("usage"); usage && usage->kind() == JSONKind::object) {
        const JSONObject counts = usage->object().value();
        answer.inputTokens = integerMember(counts, "input_tokens");
        answer.outputTokens = integerMember(counts, "output_tokens");
    }
    return answer;
}

// Reads a stream of events, one JSON object per line, and keeps what the latest matching events
// say. Lines that are empty, not JSON or not objects are skipped, so other text between the events
// does no harm.
std::expected<AIResult, BridgeError> SubscriptionClient::parseCodex(std::string_view output) {
    AIResult answer;
    for (std::string_view rest = output; !rest.empty();) {
        const std::size_t lineFeed = rest.find('\n');
        const std::string_view line = rest.substr(0, lineFeed);
        // The last line may lack its line feed; the rest then becomes empty and the loop ends
        // after this line.
        rest = lineFeed == std::string_view::npos ? std::string_view() : rest.substr(lineFeed + 1);
        if (line.empty()) continue;
        auto document = JSONDocument::parse(line);
        if (!document) continue;
        auto object = document->root().object();
        if (!object) continue;
        const std::optional<std::string_view> type = textMember(*object, "type");
        if (type == "item.completed") {
            const std::optional<JSONElement> item = object->find("item");
            if (!item || item->kind() != JSONKind::object) continue;
            const JSONObject message = item->object().value();
            if (textMember(message, "type") != "agent_message") continue;
            // Each agent message replaces the one before: after "Draft" and then "Final" the
            // answer is "Final". A message without text sets it back to empty.
            answer.text = std::string(textMember(message, "text").value_or(""));
        } else if (type == "turn.completed") {
            const std::optional<JSONElement> usage = object->find("usage");
            if (!usage || usage->kind() != JSONKind::object) continue;
            const JSONObject counts = usage->object().value();
            answer.inputTokens = integerMember(counts, "input_tokens");
            answer.outputTokens = integerMember(counts, "output_tokens");
        }
    }
    // Covers both a stream without an agent message and one whose last message was empty.
    if (answer.text.empty()) return std::unexpected(BridgeError::of(Kind::invalidOutput, "Codex"));
    return answer;
}

// Each step returns its own error at once, so a later step can rely on the earlier ones. The two
// runs share nothing but the executable's path; each has its own folder and time limit.
Task<std::expected<AIResult, AIError>> SubscriptionClient::enhance(std::string prompt, std::string content,
                                                                   ModelChoice choice, std::string override) {
    // Comes first because the model name becomes a command-line argument: a refused name never
    // reaches a process.
    if (auto checked = ModelName::check(choice.model); !checked) co_return std::unexpected(checked.error());
    const AIProvider provider = choice.provider();
    const Tool& tool = toolFor(provider);
    const std::string name(tool.name);
    auto executable = resolve(tool.command, override);
    if (!executable) co_return std::unexpected(AIError::subscription(executable.error()));
    // The path is copied, not moved, because the note run uses it again: the executable whose
    // sign-in was checked is the one that gets the material.
    auto status = co_await run(*executable, name, tool.statusArguments, std::nullopt, statusTimeout);
    if (!status) co_return std::unexpected(AIError::subscription(status.error()));
    // Both conditions must hold. This test has to stay ahead of the note run, since up to here
    // neither the prompt nor the content has been given to the tool.
    if (status->exitCode != 0 || !authenticated(*status, provider)) {
        co_return std::unexpected(AIError::subscription(BridgeError::of(Kind::wrongAuthentication, name)));
    }
    auto answer = co_await run(*executable, name, noteArguments(provider, choice.model, std::move(prompt)),
                               std::move(content), noteTimeout);
    if (!answer) co_return std::unexpected(AIError::subscription(answer.error()));
    // Tested before parsing, so output from a failed run is never taken for an answer, even if it
    // happens to parse.
    if (answer->exitCode != 0)
        co_return std::unexpected(AIError::subscription(BridgeError::failed(name, answer->exitCode)));
    // The choice of parser must follow the same provider test as noteArguments, because the two
    // tools print different shapes of JSON.
    auto parsed = provider == AIProvider::claudeSubscription ? parseClaude(answer->output) : parseCodex(answer->output);
    if (!parsed) co_return std::unexpected(AIError::subscription(parsed.error()));
    co_return *parsed;
}

}  // namespace nolt
