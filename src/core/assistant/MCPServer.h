// The Model Context Protocol server of nolt-mcp: JSON-RPC 2.0 over lines, one message per line
// on the input and one answer per line on the output, each answer written before the next line
// is read. It checks every message (batches, ids, notifications, client answers, the protocol
// version in "_meta"), answers "initialize" with version negotiation, "server/discover",
// "ping", "tools/list", "tools/call" and empty resource and prompt lists, and serves the
// assistant tool set. Tool problems are answered inside successful results marked "isError";
// protocol problems as JSON-RPC errors.
//
// A line longer than kMaximumLineBytes is never buffered whole: it is skipped up to its line
// feed and answered with the parse error.
//
// One thread does everything; the server is used by that thread only. Not copyable.
#pragma once

#include "core/assistant/AssistantTools.h"
#include "core/assistant/MCPValue.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class MCPServer {
public:
    using Log = std::function<void(std::string_view line)>;

    static constexpr std::string_view serverName = "nolt";
    static constexpr std::array<std::string_view, 1> modernVersions{"2026-07-28"};
    static constexpr std::array<std::string_view, 4> legacyVersions{"2025-11-25", "2025-06-18", "2025-03-26",
                                                                    "2024-11-05"};
    static constexpr std::size_t kMaximumLineBytes = 8 * 1024 * 1024;

    static constexpr std::string_view instructions =
        "Nolt is the person's local meeting notepad. These tools read their meeting library on this computer. Notes were "
        "written by AI: a statement is \"confirmed\" only when a person checked it against the recording, otherwise "
        "it is \"unverified\". When you answer from Nolt, say which statements are confirmed, label unverified ones "
        "as unverified, and cite the meeting title, date and timestamp. For \"what did we decide about X\", start "
        "with find_decisions; use search_meetings for anything else.";
    static constexpr std::string_view readOnlyInstructions =
        "Nothing can be changed through these tools: the person has not allowed assistants to make changes.";
    static constexpr std::string_view writeInstructions =
        "The person has allowed assistants to make changes. append_note, set_title, confirm_claim and add_term hand "
        "a request to the Nolt app, which applies it, records it with your name so the person can review and undo "
        "it, and answers. Make a change only when the person asked for it, say what you changed, and never confirm "
        "a statement you did not check with the person.";

    struct ErrorCode {
        static constexpr int parse = -32700;
        static constexpr int invalidRequest = -32600;
        static constexpr int methodNotFound = -32601;
        static constexpr int invalidParams = -32602;
        static constexpr int internalError = -32603;
        static constexpr int unsupportedVersion = -32022;
    };

    struct ProtocolFailure {
        int code = 0;
        std::string message;
        bool operator==(const ProtocolFailure&) const = default;
    };

    MCPServer(AssistantTools& tools, std::string version, Log log);
    MCPServer(const MCPServer&) = delete;
    MCPServer& operator=(const MCPServer&) = delete;

    // Serves until the input ends (a last line without a line feed is answered) or an answer
    // cannot be written. The descriptors stay open.
    void run(int input, int output);

    // The answer line (without its line feed) to one line, or none.
    std::optional<std::string> handle(std::string_view line);
    // The answer to one message, or none.
    std::optional<MCPValue> handle(const MCPValue& message);

    static MCPValue error(MCPValue id, int code, std::string message);
    std::string currentInstructions() const;

    AssistantTools& tools() { return tools_; }
    const std::string& version() const { return version_; }
    const std::optional<std::string>& negotiatedVersion() const { return negotiatedVersion_; }
    Log log;

private:
    using Dispatched = std::expected<std::optional<MCPValue>, ProtocolFailure>;

    [[nodiscard]] Dispatched dispatch(std::string_view method, const MCPValue& params);
    MCPValue initialize(const MCPValue& params);
    [[nodiscard]] Dispatched callTool(const MCPValue& params);
    MCPValue serverInfo() const;
    // False when the output is closed.
    bool respond(std::string_view line, int output);
    bool write(std::optional<std::string> answer, int output);

    AssistantTools& tools_;
    std::string version_;
    std::optional<std::string> negotiatedVersion_;
};

}  // namespace nolt
