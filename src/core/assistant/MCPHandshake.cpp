/*
 * Launches the helper program, writes three JSON-RPC lines to its input and turns its answers into
 * one Result or Failure. run() checks the executable, spawns it and then polls its output line by
 * line, storing parsed answers by id until the one with id 2 arrives. Standard error is collected
 * on the side and carried in the timed-out and exited failures, where Failure::message() appends
 * its end. Once the child runs, every return goes through the finish lambda, so the process is
 * wound down on success and failure alike.
 */
#include "core/assistant/MCPHandshake.h"

#include "core/assistant/AssistantText.h"
#include "core/assistant/MCPValue.h"
#include "core/process/ChildProcess.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <fmt/format.h>

#include <thread>

namespace nolt::MCPHandshake {

namespace {

using Clock = std::chrono::steady_clock;
// Longest single wait for output, so standard error is drained about ten times a second even while
// the helper prints nothing to its output.
constexpr std::chrono::milliseconds kPoll{100};

// " Details: " and the last 300 characters of the trimmed standard error; empty when blank.
std::string details(const std::string& standardError) {
    const std::string_view trimmed = AssistantText::trimmed(standardError);
    if (trimmed.empty()) {
        return {};
    }
    // Counting whole characters rather than bytes keeps the cut from splitting a multi-byte
    // character. With 450 characters the loop starts at index 150; with 300 or fewer it starts at
    // 0.
    const std::vector<std::string_view> characters = Graphemes::characters(trimmed);
    std::string tail;
    for (std::size_t i = characters.size() > 300 ? characters.size() - 300 : 0; i < characters.size(); ++i) {
        tail.append(characters[i]);
    }
    return " Details: " + tail;
}

// Every error line that has arrived so far, each followed by a line feed.
std::string drainedError(ChildProcess& child) {
    std::string text;
    // The zero wait takes only what is already there. An empty outer optional means no line is
    // ready, an empty inner one means the stream has ended.
    while (auto line = child.readErrorLine(std::chrono::milliseconds(0))) {
        if (!*line) {
            break;
        }
        text += **line + "\n";
    }
    return text;
}

// Accepts a null object, so callers can pass a lookup result unchecked; a missing or non-string
// member gives an empty string.
std::string textMember(const MCPValue* object, std::string_view key) {
    const MCPValue* member = object ? (*object)[key] : nullptr;
    return member && member->string() ? *member->string() : std::string();
}

MCPValue request(int id, std::string_view method, std::optional<MCPValue> params) {
    MCPValue message = MCPValue::object({{"jsonrpc", "2.0"}, {"method", std::string(method)}});
    // An id of 0 is left out, which makes the message a notification that JSON-RPC peers do not
    // answer.
    if (id > 0) {
        message.set("id", id);
    }
    if (params) {
        message.set("params", std::move(*params));
    }
    return message;
}

}  // namespace

std::string Failure::message() const {
    switch (kind) {
        case Kind::missing: return fmt::format("The Nolt assistant helper is missing at {}. Reinstall Nolt.", text);
        case Kind::launch: return "The helper could not start: " + text;
        case Kind::timedOut: return "The helper did not answer in time." + details(standardError);
        case Kind::exited: return fmt::format("The helper stopped (status {}).", status) + details(standardError);
        case Kind::badResponse: return "The helper answered unexpectedly: " + text;
    }
    return {};
}

[[nodiscard]] std::expected<Result, Failure> run(FileSystem& files, const std::filesystem::path& executable,
                                                 const std::vector<std::string>& arguments,
                                                 const std::optional<std::map<std::string, std::string>>& environment,
                                                 std::chrono::milliseconds timeout) {
    const std::expected<FileStatus, FileError> found = files.status(executable);
    // A directory can carry the execute permission too, so it is ruled out before the access
    // check.
    if (!found || found->isDirectory() || !files.checkAccess(executable, FileAccess::execute)) {
        return std::unexpected(Failure{.kind = Failure::Kind::missing, .text = executable.string()});
    }
    const Clock::time_point start = Clock::now();
    ChildProcess::Options options{.program = executable.string(), .arguments = arguments};
    // No map leaves the option unset, while an empty map still sets an empty list, so the two
    // cases stay distinct.
    if (environment) {
        std::vector<std::string> entries;
        for (const auto& [name, value] : *environment) {
            entries.push_back(name + "=" + value);
        }
        options.environment = std::move(entries);
    }
    std::expected<ChildProcess, ChildProcessError> spawned = ChildProcess::spawn(std::move(options));
    if (!spawned) {
        return std::unexpected(Failure{.kind = Failure::Kind::launch, .text = spawned.error().message()});
    }
    ChildProcess& child = *spawned;
    std::string standardError;
    // Closes the input, lets the program end by itself for 2 s, then asks it to terminate.
    const auto finish = [&](std::expected<Result, Failure> outcome) {
        child.closeInput();
        if (!child.wait(std::chrono::seconds(2))) {
            child.terminate(std::chrono::seconds(2));
        }
        return outcome;
    };
    // The ids tie answers to requests: 1 is the greeting, 2 the tool list, and the notification
    // between them has none.
    const MCPValue messages[] = {
        request(
            1, "initialize",
            MCPValue::object({{"protocolVersion", "2025-11-25"},
                              {"capabilities", MCPValue(MCPValue::Object())},
                              {"clientInfo", MCPValue::object({{"name", "nolt-connection-test"}, {"version", "1"}})}})),
        request(0, "notifications/initialized", std::nullopt),
        request(2, "tools/list", std::nullopt),
    };
    std::string input;
    for (const MCPValue& message : messages) {
        input += message.serialized() + "\n";
    }
    if (!child.writeInput(input, timeout)) {
        standardError = drainedError(child);
        // The zero wait only asks whether the child has already ended; without an exit code the
        // status is -1.
        const auto ended = child.wait(std::chrono::milliseconds(0));
        const std::int32_t status = ended && ended->code ? *ended->code : -1;
        return finish(
            std::unexpected(Failure{.kind = Failure::Kind::exited, .standardError = standardError, .status = status}));
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    std::map<std::int64_t, MCPValue> answers;
    bool anyOutput = false;
    while (!answers.contains(2)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds(0)) {
            standardError += drainedError(child);
            return finish(std::unexpected(Failure{.kind = Failure::Kind::timedOut, .standardError = standardError}));
        }
        // The wait is cut to the time left: with 40 ms to go it is 40 ms, otherwise at most 100
        // ms.
        auto line = child.readOutputLine(std::min(left, kPoll));
        standardError += drainedError(child);
        if (!line) {
            continue;  // nothing whole within this pass
        }
        // The output has ended. If no line came before, the program counts as exited and gets up
        // to 2 s to yield its status.
        if (!*line) {
            if (!anyOutput) {
                const auto ended = child.wait(std::chrono::seconds(2));
                const std::int32_t status = ended && ended->code ? *ended->code : -1;
                return finish(std::unexpected(
                    Failure{.kind = Failure::Kind::exited, .standardError = standardError, .status = status}));
            }
            // An ended program that answered something is waited for until the deadline.
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // At the end of the output a read has nothing left to wait for, so this sleep keeps
            // the loop from spinning.
            if (rest > std::chrono::milliseconds(0)) {
                std::this_thread::sleep_for(std::min(rest, kPoll));
            }
            continue;
        }
        anyOutput = true;
        const std::string text = Utf8::repaired(**line);
        if (AssistantText::trimmed(text).empty()) {
            continue;
        }
        std::expected<MCPValue, MCPValue::ParseError> answer = MCPValue::parse(text);
        // One line that is not JSON ends the check at once. At most 200 characters of it go into
        // the failure.
        if (!answer) {
            return finish(std::unexpected(
                Failure{.kind = Failure::Kind::badResponse, .text = std::string(Graphemes::prefix(text, 200))}));
        }
        // Messages without an integer id, such as notifications from the helper, are ignored. The
        // number is copied out before the move because id points into the answer being moved.
        if (const MCPValue* id = (*answer)["id"]; id && answer->object()) {
            if (const std::optional<std::int64_t> number = id->integer()) {
                answers.insert_or_assign(*number, std::move(*answer));
            }
        }
    }
    // The answer to id 2 must exist here since the loop ends on it, but id 1 may still be absent
    // if the helper answered out of order.
    const MCPValue* first = answers.contains(1) ? &answers.at(1) : nullptr;
    const MCPValue* second = &answers.at(2);
    const MCPValue* initialized = first ? (*first)["result"] : nullptr;
    const MCPValue* listed = (*second)["result"];
    if (initialized && listed) {
        Result result;
        if (const MCPValue* tools = (*listed)["tools"]; tools && tools->array()) {
            for (const MCPValue& tool : *tools->array()) {
                if (const MCPValue* name = tool["name"]; name && name->string()) {
                    result.toolNames.push_back(*name->string());
                }
            }
        }
        if (result.toolNames.empty()) {
            return finish(std::unexpected(Failure{.kind = Failure::Kind::badResponse, .text = "no tools listed"}));
        }
        const MCPValue* server = (*initialized)["serverInfo"];
        result.serverName = textMember(server, "name");
        result.serverVersion = textMember(server, "version");
        result.protocolVersion = textMember(initialized, "protocolVersion");
        // Taken before finish runs, so it covers start-up and answers but not the wind-down.
        result.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        return finish(std::move(result));
    }
    // An error on id 1 takes precedence over one on id 2. If neither answer carries one, the text
    // is the word null.
    const MCPValue* error = first ? (*first)["error"] : nullptr;
    if (!error) {
        error = (*second)["error"];
    }
    return finish(std::unexpected(
        Failure{.kind = Failure::Kind::badResponse, .text = error ? error->serialized() : std::string("null")}));
}

}  // namespace nolt::MCPHandshake
