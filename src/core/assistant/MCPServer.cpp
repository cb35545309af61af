/*
 * Reads newline-delimited JSON-RPC requests from a descriptor, answers them one at a time and
 * exposes the assistant tools to the client. run() cuts the byte stream into lines; a complete
 * line goes through respond() to the text form of handle(), which parses it, and on to the message
 * form, which validates it and calls dispatch(). Failures come back as values or exceptions and
 * become error objects in handle(), while an empty optional means that nothing is written.
 * initialize() stores the negotiated version and the client's name, but no other method requires
 * it to have come first.
 */
#include "core/assistant/MCPServer.h"

#include "core/assistant/AssistantText.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>

#include <unistd.h>

namespace nolt {

namespace {

// Key in a request's _meta that names the protocol version for that request alone.
constexpr std::string_view kVersionKey = "io.modelcontextprotocol/protocolVersion";

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& versions, std::string_view version) {
    return std::find(versions.begin(), versions.end(), version) != versions.end();
}

// Lists both families, modern versions first; server/discover and the unsupported-version error
// share it.
MCPValue supportedVersions() {
    MCPValue::Array versions;
    for (std::string_view version : MCPServer::modernVersions) {
        versions.emplace_back(version);
    }
    for (std::string_view version : MCPServer::legacyVersions) {
        versions.emplace_back(version);
    }
    return MCPValue(std::move(versions));
}

MCPValue capabilities() { return MCPValue::object({{"tools", MCPValue::object({{"listChanged", false}})}}); }

// A string or integer id as it stands; a double without fraction in the 64-bit range as that
// integer; nothing for every other id.
std::optional<MCPValue> validID(const MCPValue& id) {
    if (id.string() || id.kind() == MCPValue::Kind::integer) {
        return id;
    }
    if (const std::optional<double> number = id.number()) {
        // The upper bound is exclusive because 2^63 does not fit in 64 signed bits, and a cast
        // from outside the range would be undefined. So 7.0 becomes 7, while 7.5, 1e300 and NaN
        // give nothing. MCPValue::integer() would not do here since it stops below 1e15.
        if (*number >= -9223372036854775808.0 && *number < 9223372036854775808.0 && *number == std::trunc(*number)) {
            return MCPValue(static_cast<std::int64_t>(*number));
        }
    }
    return std::nullopt;
}

MCPValue textContent(std::string text) {
    return MCPValue::array({MCPValue::object({{"type", "text"}, {"text", std::move(text)}})});
}

}  // namespace

// The tools are kept by reference, so they must outlive the server; initialize() also writes the
// client's name into them.
MCPServer::MCPServer(AssistantTools& tools, std::string version, Log log)
    : log(std::move(log)), tools_(tools), version_(std::move(version)) {}

MCPValue MCPServer::error(MCPValue id, int code, std::string message) {
    return MCPValue::object({{"jsonrpc", "2.0"},
                             {"id", std::move(id)},
                             {"error", MCPValue::object({{"code", code}, {"message", std::move(message)}})}});
}

// Write access is asked on each call, so the text follows the setting at the moment of the answer.
std::string MCPServer::currentInstructions() const {
    return std::string(instructions) + " " +
           std::string(tools_.writeAccess() ? writeInstructions : readOnlyInstructions);
}

MCPValue MCPServer::serverInfo() const {
    return MCPValue::object({{"name", std::string(serverName)}, {"title", "Nolt meetings"}, {"version", version_}});
}

void MCPServer::run(int input, int output) {
    std::string buffer;
    // While a line is over the bound, its bytes are dropped until its line feed.
    bool skipping = false;
    std::array<char, 64 * 1024> block;
    for (;;) {
        const ssize_t count = ::read(input, block.data(), block.size());
        // A signal interrupted the read before any bytes came, so it is simply repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the input; other read errors are treated the same, and a pending last
        // line is still handled below.
        if (count <= 0) {
            break;
        }
        std::string_view bytes(block.data(), static_cast<std::size_t>(count));
        // One block may hold several lines, or only part of one; an unfinished piece stays in
        // buffer until a later read completes it.
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            // Without a line feed, end is npos and substr takes all remaining bytes.
            const std::string_view piece = bytes.substr(0, end);
            if (!skipping) {
                // Checked before appending, so buffer never exceeds the bound: a line of 8388608
                // bytes is still accepted, one byte more turns on skipping and drops what was
                // held.
                if (buffer.size() + piece.size() > kMaximumLineBytes) {
                    skipping = true;
                    buffer.clear();
                    buffer.shrink_to_fit();
                } else {
                    buffer.append(piece);
                }
            }
            if (end == std::string_view::npos) {
                break;
            }
            bytes.remove_prefix(end + 1);
            bool open = true;
            // The parse error goes out only once the overlong line's feed has arrived, so the line
            // gets a single answer, in its proper place among the others.
            if (skipping) {
                open =
                    write(error(MCPValue(), ErrorCode::parse, "Parse error: the line is not valid JSON.").serialized(),
                          output);
                skipping = false;
            } else {
                open = respond(buffer, output);
            }
            buffer.clear();
            if (!open) {
                return;
            }
        }
    }
    // The input ended in mid-line. The write result does not matter because nothing follows.
    if (skipping) {
        (void)write(error(MCPValue(), ErrorCode::parse, "Parse error: the line is not valid JSON.").serialized(),
                    output);
    } else if (!buffer.empty()) {
        (void)respond(buffer, output);
    }
}

bool MCPServer::respond(std::string_view line, int output) { return write(handle(line), output); }

bool MCPServer::write(std::optional<std::string> answer, int output) {
    // No answer counts as success, so a notification does not end run().
    if (!answer) {
        return true;
    }
    answer->push_back('\n');
    std::string_view rest = *answer;
    // A write may take only part of the bytes, as on a pipe, so the rest is sent until none is
    // left.
    while (!rest.empty()) {
        const ssize_t written = ::write(output, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A return of zero sets no errno, so EIO is reported instead of a stale value.
            log(fmt::format("Output closed: {}", std::strerror(written < 0 ? errno : EIO)));
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> MCPServer::handle(std::string_view line) {
    // trimmed is a view into text, so text must live until parsing is done.
    const std::string text = Utf8::repaired(line);
    const std::string_view trimmed = AssistantText::trimmed(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    std::expected<MCPValue, MCPValue::ParseError> message = MCPValue::parse(trimmed);
    if (!message) {
        return error(MCPValue(), ErrorCode::parse, "Parse error: the line is not valid JSON.").serialized();
    }
    std::optional<MCPValue> answer = handle(*message);
    if (!answer) {
        return std::nullopt;
    }
    return answer->serialized();
}

std::optional<MCPValue> MCPServer::handle(const MCPValue& message) {
    if (message.array()) {
        return error(MCPValue(), ErrorCode::invalidRequest,
                     "Batch requests are not supported; send one message per line.");
    }
    if (!message.object()) {
        return error(MCPValue(), ErrorCode::invalidRequest, "A JSON-RPC message must be an object.");
    }
    // A missing id and an unusable one are kept apart: rawID is null for a notification, whereas
    // an id of null or 1.5 is present but yields no valid id.
    const MCPValue* rawID = message["id"];
    const std::optional<MCPValue> id = rawID ? validID(*rawID) : std::nullopt;
    const MCPValue echoed = id.value_or(MCPValue());
    const MCPValue* jsonrpc = message["jsonrpc"];
    if (!jsonrpc || !jsonrpc->string() || *jsonrpc->string() != "2.0") {
        return error(echoed, ErrorCode::invalidRequest, "jsonrpc must be \"2.0\".");
    }
    const MCPValue* method = message["method"];
    if (!method || !method->string()) {
        // This is an answer rather than a request, so it gets none itself.
        if (message["result"] || message["error"]) {
            return std::nullopt;
        }
        return error(echoed, ErrorCode::invalidRequest, "Missing method.");
    }
    // Notifications stop here whatever their method, so a tools/call without an id never runs a
    // tool.
    if (!rawID) {
        return std::nullopt;
    }
    if (!id) {
        return error(MCPValue(), ErrorCode::invalidRequest, "id must be a string or integer.");
    }
    // Absent params become an empty object, so the methods further down need no separate case for
    // them.
    MCPValue params = MCPValue(MCPValue::Object());
    if (const MCPValue* given = message["params"]) {
        if (!given->object()) {
            return error(*id, ErrorCode::invalidParams, "params must be an object.");
        }
        params = *given;
    }
    bool modern = false;
    if (const MCPValue* meta = params["_meta"]; meta && meta->object()) {
        // This version applies to the one request and leaves negotiatedVersion_ alone. A
        // non-string or unlisted value is refused together with the supported list, so the client
        // can choose another.
        if (const MCPValue* asked = (*meta)[kVersionKey]) {
            const std::string* version = asked->string();
            if (!version || (!listed(modernVersions, *version) && !listed(legacyVersions, *version))) {
                return MCPValue::object(
                    {{"jsonrpc", "2.0"},
                     {"id", *id},
                     {"error", MCPValue::object({{"code", ErrorCode::unsupportedVersion},
                                                 {"message", "Unsupported protocol version"},
                                                 {"data", MCPValue::object({{"supported", supportedVersions()},
                                                                            {"requested", *asked}})}})}});
            }
            modern = listed(modernVersions, *version);
        }
    }
    const std::string& name = *method->string();
    Dispatched result;
    // An exception derived from std::exception ends only this request: it is logged and answered
    // as an internal error, and run() can go on with the next line.
    try {
        result = dispatch(name, params);
    } catch (const std::exception& failure) {
        log(fmt::format("Internal error in {}: {}", name, failure.what()));
        return error(*id, ErrorCode::internalError, fmt::format("Internal error: {}", failure.what()));
    }
    // The outer level holds protocol failures; the inner optional tells an unknown method from a
    // known one.
    if (!result) {
        return error(*id, result.error().code, result.error().message);
    }
    if (!*result) {
        return error(*id, ErrorCode::methodNotFound, fmt::format("Method not found: {}", name));
    }
    MCPValue value = std::move(**result);
    // Requests that name a modern version get a resultType; server/discover carries it whatever
    // version was named.
    if ((modern || name == "server/discover") && value.object()) {
        value.set("resultType", "complete");
    }
    return MCPValue::object({{"jsonrpc", "2.0"}, {"id", *id}, {"result", std::move(value)}});
}

MCPServer::Dispatched MCPServer::dispatch(std::string_view method, const MCPValue& params) {
    if (method == "initialize") {
        return initialize(params);
    }
    if (method == "server/discover") {
        return MCPValue::object({{"supportedVersions", supportedVersions()},
                                 {"capabilities", capabilities()},
                                 {"_meta", MCPValue::object({{"io.modelcontextprotocol/serverInfo", serverInfo()}})},
                                 {"instructions", currentInstructions()}});
    }
    if (method == "ping") {
        return MCPValue(MCPValue::Object());
    }
    if (method == "tools/list") {
        const std::vector<MCPValue> tools = tools_.availableDefinitions();
        return MCPValue::object({{"tools", MCPValue(MCPValue::Array(tools.begin(), tools.end()))}});
    }
    if (method == "tools/call") {
        return callTool(params);
    }
    // Only tools are announced in capabilities(), yet a client that asks for resources or prompts
    // gets an empty list instead of an unknown-method error.
    if (method == "resources/list") {
        return MCPValue::object({{"resources", MCPValue(MCPValue::Array())}});
    }
    if (method == "prompts/list") {
        return MCPValue::object({{"prompts", MCPValue(MCPValue::Array())}});
    }
    return std::optional<MCPValue>();
}

MCPValue MCPServer::initialize(const MCPValue& params) {
    const MCPValue* asked = params["protocolVersion"];
    const std::string requested = asked && asked->string() ? *asked->string() : std::string();
    // A listed legacy version is echoed; anything else gets the first legacy entry. Asking for
    // 2025-03-26 returns 2025-03-26, while 2026-07-28, being modern, or no version at all returns
    // 2025-11-25.
    const std::string negotiated = listed(legacyVersions, requested) ? requested : std::string(legacyVersions[0]);
    negotiatedVersion_ = negotiated;
    if (const MCPValue* client = params["clientInfo"]) {
        if (const MCPValue* name = (*client)["name"]; name && name->string()) {
            const std::string_view trimmed = AssistantText::trimmed(*name->string());
            // A blank or missing name leaves the earlier agentName in place; a long one is cut to
            // 80 whole characters.
            if (!trimmed.empty()) {
                tools_.agentName = std::string(Graphemes::prefix(trimmed, 80));
            }
        }
    }
    log(fmt::format("initialize: client asked for {}, using {}", requested.empty() ? "no version" : requested,
                    negotiated));
    return MCPValue::object({{"protocolVersion", negotiated},
                             {"capabilities", capabilities()},
                             {"serverInfo", serverInfo()},
                             {"instructions", currentInstructions()}});
}

// Sorts failures in two: a malformed call or unknown name is a protocol failure, while an error
// returned by the tool gives a normal result with isError set, whose text the assistant can read.
MCPServer::Dispatched MCPServer::callTool(const MCPValue& params) {
    const MCPValue* given = params["name"];
    if (!given || !given->string() || given->string()->empty()) {
        return std::unexpected(ProtocolFailure{ErrorCode::invalidParams, "tools/call needs a tool name."});
    }
    const std::string& name = *given->string();
    const auto known = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Write tools are recognised without asking for write access, so such a call reaches
    // tools_.call rather than being reported as unknown.
    if (!known(AssistantTools::toolNames()) && !known(AssistantTools::writeToolNames())) {
        return std::unexpected(ProtocolFailure{ErrorCode::invalidParams, fmt::format("Unknown tool: {}", name)});
    }
    MCPValue::Object arguments;
    // A null arguments member counts as absent and gives the tool an empty object.
    if (const MCPValue* raw = params["arguments"]; raw && !raw->isNull()) {
        if (!raw->object()) {
            return std::unexpected(ProtocolFailure{ErrorCode::invalidParams, "arguments must be an object."});
        }
        arguments = *raw->object();
    }
    AssistantTools::Result output = tools_.call(name, arguments);
    if (output) {
        return MCPValue::object({{"content", textContent(std::move(output->text))},
                                 {"structuredContent", std::move(output->structured)},
                                 {"isError", false}});
    }
    std::string text = output.error().message;
    // Library errors are logged and get a lead-in sentence; other kinds pass their message on
    // unchanged.
    if (output.error().kind == AssistantToolError::Kind::library) {
        log(fmt::format("{} failed: {}", name, text));
        text = "Nolt could not read the meeting library: " + text;
    }
    return MCPValue::object({{"content", textContent(std::move(text))}, {"isError", true}});
}

}  // namespace nolt
