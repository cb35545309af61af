#include "app/assistant/CodexConfiguration.h"

#include <set>
#include <sstream>

#include <toml++/toml.h>

namespace nolt::CodexConfiguration {
namespace {

constexpr std::string_view kTable = "mcp_servers";
constexpr std::string_view kServer = "nolt";

std::string parseProblem(const toml::parse_error& error) {
    return "The file is not valid TOML: " + std::string(error.description()) + " (line " +
           std::to_string(error.source().begin.line) + ").";
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> split;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        split.push_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
        text.remove_prefix(split.back().size());
    }
    return split;
}

// A table written as its own [header] (or [[header]]) line, as opposed to one made by dotted keys.
bool ownsHeader(const toml::table& table, const std::vector<std::string_view>& text) {
    const std::size_t line = table.source().begin.line;
    if (table.is_inline() || line == 0 || line > text.size()) return false;
    const std::string_view shown = text[line - 1];
    const std::size_t first = shown.find_first_not_of(" \t");
    return first != std::string_view::npos && shown[first] == '[';
}

// The lines that write `node` under `key`, and, for a table made by dotted keys, its members'.
// Tables under their own headers stay where they are.
void collectLines(const toml::key& key, const toml::node& node, const std::vector<std::string_view>& text,
                  std::set<std::size_t>& found) {
    if (const toml::table* table = node.as_table(); table && !table->is_inline()) {
        if (ownsHeader(*table, text)) return;
        for (auto&& [member, value] : *table) collectLines(member, value, text, found);
        return;
    }
    const std::size_t first = key.source().begin.line;
    const std::size_t last = node.source().end.line;
    for (std::size_t line = first; line != 0 && line <= last; ++line) found.insert(line);
}

// Nolt's entry as it should read: the members the file wrote outside their own headers, with the
// command and arguments Nolt needs.
toml::table entry(const toml::node* before, const std::vector<std::string_view>& text, const std::string& command,
                  const std::vector<std::string>& arguments) {
    toml::table written;
    if (const toml::table* table = before ? before->as_table() : nullptr) {
        for (auto&& [member, value] : *table) {
            const toml::table* inner = value.as_table();
            if (!inner || !ownsHeader(*inner, text)) written.insert_or_assign(member, value);
        }
    }
    toml::array args;
    for (const std::string& argument : arguments) args.push_back(argument);
    written.insert_or_assign("command", command);
    written.insert_or_assign("args", std::move(args));
    return written;
}

}  // namespace

std::expected<std::string, std::string> withServer(std::string_view existing, const std::string& command,
                                                   const std::vector<std::string>& arguments) {
    toml::table document;
    try {
        document = toml::parse(existing);
    } catch (const toml::parse_error& error) {
        return std::unexpected(parseProblem(error));
    }
    toml::node* servers = document.get(kTable);
    if (servers && !servers->is_table()) return std::unexpected(std::string("Its mcp_servers is not a table."));
    const std::vector<std::string_view> text = lines(existing);
    toml::node* before = servers ? servers->as_table()->get(kServer) : nullptr;
    // Already as it should be: the file stays byte for byte.
    const toml::table wanted = entry(nullptr, {}, command, arguments);
    const toml::table* own = before ? before->as_table() : nullptr;
    const auto* ownCommand = own ? own->get_as<std::string>("command") : nullptr;
    const auto* ownArgs = own ? own->get_as<toml::array>("args") : nullptr;
    if (ownCommand && ownCommand->get() == command && ownArgs && *ownArgs == *wanted.get_as<toml::array>("args")) {
        return std::string(existing);
    }

    // Nolt's lines come out; its entry goes back at the end as a section of its own.
    std::set<std::size_t> removed;
    if (own && !own->is_inline()) {
        if (ownsHeader(*own, text)) removed.insert(own->source().begin.line);
        for (auto&& [member, value] : *own) collectLines(member, value, text, removed);
    } else if (before) {
        collectLines(servers->as_table()->find(kServer)->first, *before, text, removed);
    }
    const toml::table noltEntry = entry(before, text, command, arguments);
    std::string edited;
    bool afterRemoved = false;
    for (std::size_t line = 1; line <= text.size(); ++line) {
        const std::string_view kept = text[line - 1];
        if (removed.contains(line)) {
            afterRemoved = true;
            continue;
        }
        // Where Nolt's lines were, one blank line is enough.
        const bool blank = kept.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (blank && afterRemoved && (edited.empty() || edited.ends_with("\n\n"))) continue;
        afterRemoved = afterRemoved && blank;
        edited += kept;
    }
    while (edited.ends_with("\n\n")) edited.pop_back();
    if (!edited.empty() && !edited.ends_with('\n')) edited += '\n';
    std::ostringstream section;
    section << toml::toml_formatter(toml::table{{kTable, toml::table{{kServer, noltEntry}}}});
    edited += (edited.empty() ? "" : "\n") + section.str() + "\n";

    // What is written must read back as the person's file with Nolt's entry alone changed.
    toml::table expected = document;
    if (!expected.get(kTable)) expected.insert(kTable, toml::table{});
    toml::table& expectedServers = *expected.get(kTable)->as_table();
    toml::table merged = noltEntry;
    if (own) {
        for (auto&& [member, value] : *own) {
            if (!merged.contains(member.str())) merged.insert(member, value);
        }
    }
    expectedServers.insert_or_assign(kServer, std::move(merged));
    try {
        if (toml::parse(edited) == expected) return edited;
    } catch (const toml::parse_error&) {
    }
    return std::unexpected(
        std::string("Nolt could not add its entry without changing others there; add the lines "
                    "below by hand."));
}

}  // namespace nolt::CodexConfiguration
