/*
 * Finds which of four assistant clients are installed and produces the configuration that makes
 * each one start the nolt helper. A fixed table, indexed by client, supplies names, install places
 * and configuration paths to the lookups and to detection. The helper's path and arguments are
 * worked out first, then go either into a snippet for the user to paste or into a merge with the
 * text of an existing configuration file. Results are returned as values and no file is written
 * here; detection and the helper search look at the disk through functions the caller passes in.
 */
#include "app/assistant/AssistantSetup.h"

#include <cstdio>

#include "app/assistant/CodexConfiguration.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/text/Whitespace.h"

namespace nolt::AssistantSetup {

namespace {

// With inHome set, the path must not start with a slash: joining an absolute path to the home
// folder would drop the home part.
struct Place {
    std::string_view path;
    bool inHome;
};

// The views point at string literals, so names handed out by displayName and identifier stay valid
// for the whole run.
struct Known {
    std::string_view name;
    std::string_view identifier;
    std::vector<Place> places;
    // Relative to the home folder; empty when the client keeps no file of its own.
    std::string_view configuration;
};

// The places each client's Linux install documents: its own folder in the home, its program
// in ~/.local/bin or /usr/local/bin and the packages' /usr/bin, /opt or /usr/share.
const Known& known(Client client) {
    // Rows are picked by the numeric value of Client, so their order must match the enum's; a
    // client added there needs its row at the same position.
    static const std::array<Known, 4> table{{
        {"Claude Desktop",
         "claudeDesktop",
         {{"/usr/bin/claude-desktop", false}, {"/opt/Claude", false}, {".config/Claude", true}},
         ".config/Claude/claude_desktop_config.json"},
        {"Claude Code",
         "claudeCode",
         {{".claude/local/claude", true},
          {".local/bin/claude", true},
          {"/usr/local/bin/claude", false},
          {"/usr/bin/claude", false},
          {".claude", true}},
         ""},
        {"Codex CLI",
         "codex",
         {{".codex", true}, {"/usr/local/bin/codex", false}, {"/usr/bin/codex", false}, {".local/bin/codex", true}},
         ".codex/config.toml"},
        {"Cursor",
         "cursor",
         {{"/usr/share/cursor", false}, {"/opt/Cursor", false}, {"/usr/bin/cursor", false}, {".cursor", true}},
         ".cursor/mcp.json"},
    }};
    return table[static_cast<std::size_t>(client)];
}

// Decides what shellQuoted may leave bare. Space, $, *, ~ and quotes are left out because a shell
// would split or expand them; a character added here must be literal to the shell.
bool isWordCharacter(unsigned char c) {
    // Bytes of multi-byte UTF-8 letters count as word characters, as letters of any script do.
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string_view displayName(Client client) { return known(client).name; }
std::string_view identifier(Client client) { return known(client).identifier; }

// The match is exact and case-sensitive: "codex" gives Client::codex, while "Codex" gives nullopt.
std::optional<Client> client(std::string_view identifier) {
    for (Client each : allClients) {
        if (known(each).identifier == identifier) return each;
    }
    return std::nullopt;
}

// The two answers are independent: a leftover configuration file can count as configured although
// no install place exists.
Detection detect(Client client, const Environment& environment) {
    const Known& info = known(client);
    Detection detection;
    // Joining an empty path would name the home folder itself, so a client without a file skips
    // this step.
    if (!info.configuration.empty()) {
        const std::optional<std::string> text = environment.readText(environment.home / info.configuration);
        // A plain text search, so any mention of the helper counts, whatever the file's format. It
        // finds entries written with a path from helperPath, since each of those ends in nolt-mcp.
        // An unreadable file counts as not configured.
        detection.alreadyConfigured = text && text->find("nolt-mcp") != std::string::npos;
    }
    // The first place that exists becomes the evidence, so the table's order matters: with both
    // .local/bin/claude and .claude in the home, the evidence is "~/.local/bin/claude".
    for (const Place& place : info.places) {
        const std::filesystem::path path =
            place.inHome ? environment.home / place.path : std::filesystem::path(place.path);
        if (!environment.fileExists(path)) continue;
        detection.installed = true;
        detection.evidence = place.inHome ? "~/" + std::string(place.path) : std::string(place.path);
        break;
    }
    return detection;
}

std::filesystem::path helperPath(const std::filesystem::path& programFolder, const std::filesystem::path& home,
                                 const std::function<bool(const std::filesystem::path&)>& isExecutable) {
    const std::filesystem::path beside = programFolder / "nolt-mcp";
    for (const std::filesystem::path& candidate :
         {beside, home / ".local/bin/nolt-mcp", std::filesystem::path("/usr/local/bin/nolt-mcp")}) {
        if (isExecutable(candidate)) return candidate;
    }
    // With no executable candidate the path beside the program is still returned, so a result does
    // not prove that the helper can run; locationWarning takes that answer separately.
    return beside;
}

std::optional<std::string_view> locationWarning(const std::filesystem::path& helper, const std::filesystem::path& home,
                                                bool isExecutable, const AppLocation::VolumeProbe& volume) {
    using Kind = AppLocation::Kind;
    const Kind kind = AppLocation::kindOf(helper.lexically_normal().string(), home.string(), volume);
    // Location is judged before executability: a helper in the downloads folder that also cannot
    // run gets the move warning, not the reinstall one.
    if (kind == Kind::translocated || kind == Kind::diskImage || kind == Kind::downloads) return moveWarning;
    if (!isExecutable) return reinstallWarning;
    return std::nullopt;
}

std::vector<std::string> helperArguments(const std::filesystem::path& libraryRoot, const std::filesystem::path& home,
                                         const std::filesystem::path& environmentDefault) {
    const std::filesystem::path plain = (home / ".local/share/Nolt").lexically_normal();
    // The argument is dropped only if both the library in use and the environment's default are
    // the plain folder. With the library at /home/u/.local/share/Nolt but a default of /data/Nolt,
    // the library is still named explicitly. The comparison is by spelling and follows no symbolic
    // links, so another spelling of the same folder just yields the explicit argument.
    if (libraryRoot.lexically_normal() == plain && environmentDefault.lexically_normal() == plain) return {};
    return {"--library", libraryRoot.string()};
}

std::string snippet(Client client, const std::filesystem::path& helper, const std::vector<std::string>& arguments) {
    switch (client) {
        case Client::claudeDesktop:
        case Client::cursor: {
            JSONValue::Array args;
            for (const std::string& argument : arguments) args.emplace_back(argument);
            const JSONValue server(
                JSONValue::Object{{"args", JSONValue(std::move(args))}, {"command", helper.string()}});
            const JSONValue document(JSONValue::Object{{"mcpServers", JSONValue(JSONValue::Object{{"nolt", server}})}});
            return JSONWriter::write(document, JSONStyle::prettySortedPlainSlashes).value_or("");
        }
        case Client::claudeCode: {
            // The bare -- ends the options of claude itself, so a following --library reaches the
            // helper.
            std::string line = "claude mcp add --scope user nolt -- " + shellQuoted(helper.string());
            for (const std::string& argument : arguments) line += " " + shellQuoted(argument);
            return line;
        }
        case Client::codex: {
            std::string args;
            // Two arguments give args = ["--library", "/data/Nolt"]; none give args = [].
            for (const std::string& argument : arguments) args += (args.empty() ? "" : ", ") + tomlString(argument);
            return "[mcp_servers.nolt]\ncommand = " + tomlString(helper.string()) + "\nargs = [" + args + "]";
        }
    }
    return {};
}

// Claude Desktop gets nullopt although detect reads its file. The two paths repeat those in the
// table and must change together with them.
std::optional<std::filesystem::path> editableConfiguration(Client client, const std::filesystem::path& home) {
    switch (client) {
        case Client::cursor: return home / ".cursor/mcp.json";
        case Client::codex: return home / ".codex/config.toml";
        default: return std::nullopt;
    }
}

// Returns the complete new text of the file, or a message for the user, in which case there is
// nothing to write. Clients other than Codex take the JSON path.
std::expected<std::string, std::string> withServer(Client client, std::string_view existing,
                                                   const std::filesystem::path& helper,
                                                   const std::vector<std::string>& arguments) {
    if (client == Client::codex) return CodexConfiguration::withServer(existing, helper.string(), arguments);
    JSONValue document = JSONValue(JSONValue::Object{});
    // A blank file is not valid JSON, so it starts from an empty object instead of failing in the
    // parser.
    if (!Whitespace::isBlank(existing)) {
        std::expected<JSONDocument, JSONError> parsed = JSONDocument::parse(existing);
        if (!parsed) return std::unexpected("The file is not valid JSON: " + parsed.error().message());
        document = parsed->root().toValue();
    }
    JSONValue::Object* root = document.object();
    if (!root) return std::unexpected(std::string("The file does not hold a JSON object."));
    JSONValue& servers = (*root)["mcpServers"];
    // Covers an explicit null. Any other value that is not an object is refused below, so the
    // user's data is not overwritten.
    if (servers.isNull()) servers = JSONValue(JSONValue::Object{});
    if (!servers.object()) return std::unexpected(std::string("Its \"mcpServers\" is not a JSON object."));
    // Assigning by key replaces an existing "nolt" entry whole, so a repeated call leaves one
    // entry, and the other servers are kept.
    JSONValue::Array args;
    for (const std::string& argument : arguments) args.emplace_back(argument);
    (*servers.object())["nolt"] =
        JSONValue(JSONValue::Object{{"args", JSONValue(std::move(args))}, {"command", helper.string()}});
    std::expected<std::string, JSONError> written = JSONWriter::write(document, JSONStyle::prettySortedPlainSlashes);
    if (!written) return std::unexpected(written.error().message());
    return *written + "\n";
}

std::string_view instruction(Client client) {
    switch (client) {
        case Client::claudeDesktop:
            return "In Claude Desktop choose Settings → Developer → Edit Config. Add the \"nolt\" entry inside "
                   "\"mcpServers\" of claude_desktop_config.json (keep any servers already there), save, then quit and "
                   "reopen Claude.";
        case Client::claudeCode: return "Run this once in a terminal. It adds Nolt for all your projects.";
        case Client::codex: return "Add these lines to ~/.codex/config.toml, then start a new Codex session.";
        case Client::cursor:
            return "In Cursor open Settings → MCP → Add new global MCP server (~/.cursor/mcp.json). Add the \"nolt\" "
                   "entry inside \"mcpServers\", then save.";
    }
    return {};
}

// Builds a TOML basic string, quotes included.
std::string tomlString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '\t': quoted += "\\t"; break;
            case '\n': quoted += "\\n"; break;
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            default:
                if (static_cast<unsigned char>(c) < 32) {
                    // Six characters and the terminating zero need seven bytes.
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::string shellQuoted(std::string_view text) {
    // An empty argument must become '' or the shell would drop it.
    bool plain = !text.empty();
    for (const char c : text) plain = plain && isWordCharacter(static_cast<unsigned char>(c));
    if (plain) return std::string(text);
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace nolt::AssistantSetup
