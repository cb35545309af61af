#include "core/diagnostics/DiagnosticRedaction.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/json/JSONWriter.h"
#include "core/text/Utf8.h"

namespace nolt::DiagnosticRedaction {

namespace {

constexpr std::string_view kHome = "~";
constexpr std::string_view kVolume = "/Volumes/<volume>";

bool endsName(char c) { return c == '/' || c == '"' || c == '\n' || c == '\\'; }

// The end of the name that starts at `at`: the first name-ending character or the end.
std::size_t nameEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && !endsName(text[at])) ++at;
    return at;
}

// Whether a path can begin at `at`: not glued to a name before it, so "/media" inside
// "~/media" or "/home/bob/media" is a folder, not a mount point. A "/" before counts as a
// boundary ("file:///home/bob").
bool startsPath(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    const char before = text[at - 1];
    const bool glued = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z') ||
                       (before >= '0' && before <= '9') || before == '.' || before == '_' || before == '-' ||
                       before == '~' || static_cast<unsigned char>(before) >= 0x80;
    return !glued;
}

struct Rule {
    std::string_view prefix;
    // How many "/"-separated names after the prefix are replaced with it: at least one, at most
    // this many. 0: the prefix is a whole name itself and must be followed by a name end.
    int maxNames;
    std::string_view replacement;
    // Whether the prefix must start a path (startsPath); the rules of other systems' folders
    // are plain text matches.
    bool pathStart;
};

// The end of what `rule` replaces when its prefix is found at `from`, or none.
std::optional<std::size_t> matchEnd(std::string_view text, std::size_t from, const Rule& rule) {
    if (rule.pathStart && !startsPath(text, from)) return std::nullopt;
    std::size_t end = from + rule.prefix.size();
    if (rule.maxNames == 0) {
        if (end < text.size() && !endsName(text[end])) return std::nullopt;
        return end;
    }
    if (nameEnd(text, end) == end) return std::nullopt;
    end = nameEnd(text, end);
    for (int names = 1; names < rule.maxNames && end + 1 < text.size() && text[end] == '/'; ++names) {
        const std::size_t next = nameEnd(text, end + 1);
        if (next == end + 1) break;
        end = next;
    }
    return end;
}

// Applies `rule` everywhere in `text`, left to right; replaced text is not looked at again.
void apply(std::string& text, const Rule& rule) {
    std::size_t from = text.find(rule.prefix);
    if (from == std::string::npos) return;
    std::string out;
    std::size_t copied = 0;
    while (from != std::string::npos) {
        const std::optional<std::size_t> end = matchEnd(text, from, rule);
        if (!end) {
            from = text.find(rule.prefix, from + 1);
            continue;
        }
        out.append(text, copied, from - copied);
        out.append(rule.replacement);
        copied = *end;
        from = text.find(rule.prefix, *end);
    }
    out.append(text, copied);
    text = std::move(out);
}

void replaceAll(std::string& text, std::string_view what, std::string_view replacement) {
    std::size_t from = text.find(what);
    if (from == std::string::npos) return;
    std::string out;
    std::size_t copied = 0;
    while (from != std::string::npos) {
        out.append(text, copied, from - copied);
        out.append(replacement);
        copied = from + what.size();
        from = text.find(what, copied);
    }
    out.append(text, copied);
    text = std::move(out);
}

constexpr Rule kRules[] = {
    {"/Users/", 1, kHome, false},
    // Before "/home/", which it contains: homes of atomic desktops (Fedora Silverblue).
    {"/var/home/", 1, kHome, true},
    {"/home/", 1, kHome, true},
    {"/root", 0, kHome, true},
    {"/Volumes/", 1, kVolume, false},
    // Before "/media/", which it contains.
    {"/run/media/", 2, kVolume, true},
    {"/media/", 2, kVolume, true},
    {"/mnt/", 1, kVolume, true},
};

// The home folder as it is replaced: without its one final "/", and only from two characters.
std::string_view replacedHome(std::string_view homeDirectory) {
    if (homeDirectory.ends_with('/')) homeDirectory.remove_suffix(1);
    return homeDirectory.size() >= 2 ? homeDirectory : std::string_view();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at `at` as a UTF-16 unit, or none.
std::optional<char32_t> unitAt(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    char32_t unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return unit;
}

// The text a JSON string's content (between its quotes) stands for; none when an escape is
// not JSON.
std::optional<std::string> unescaped(std::string_view content) {
    std::string text;
    text.reserve(content.size());
    for (std::size_t at = 0; at < content.size(); ++at) {
        if (content[at] != '\\') {
            text.push_back(content[at]);
            continue;
        }
        if (++at == content.size()) return std::nullopt;
        switch (content[at]) {
            case '"': text.push_back('"'); break;
            case '\\': text.push_back('\\'); break;
            case '/': text.push_back('/'); break;
            case 'b': text.push_back('\b'); break;
            case 'f': text.push_back('\f'); break;
            case 'n': text.push_back('\n'); break;
            case 'r': text.push_back('\r'); break;
            case 't': text.push_back('\t'); break;
            case 'u': {
                std::optional<char32_t> unit = unitAt(content, at + 1);
                if (!unit) return std::nullopt;
                at += 4;
                char32_t scalar = *unit;
                // A high surrogate joins the low one after it; alone, either is U+FFFD.
                if (scalar >= 0xD800 && scalar <= 0xDBFF && content.substr(at + 1, 2) == "\\u") {
                    std::optional<char32_t> low = unitAt(content, at + 3);
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
                        at += 6;
                    }
                }
                Utf8::append(text, scalar);
                break;
            }
            default: return std::nullopt;
        }
    }
    return text;
}

// Appends the JSON string whose content is `content`, scrubbed as a value.
void appendScrubbedString(std::string& out, std::string_view content, std::string_view home) {
    const auto appendQuoted = [&](std::string_view text) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
    };
    const bool mayHoldPath = content.find_first_of("/\\") != std::string_view::npos ||
                             (!home.empty() && content.find(home) != std::string_view::npos);
    if (!mayHoldPath) return appendQuoted(content);
    if (std::optional<std::string> text = unescaped(content)) {
        const std::string scrubbed = scrub(*text, home);
        if (scrubbed == *text) return appendQuoted(content);
        JSONWriter writer(JSONStyle{.escapeSlashes = content.find("\\/") != std::string_view::npos});
        // Quoted again only as UTF-8 (what is not becomes U+FFFD), as every JSON reader takes it.
        writer.string(Utf8::repaired(scrubbed));
        if (std::expected<std::string, JSONError> quoted = std::move(writer).finish(); quoted) {
            out.append(*quoted);
            return;
        }
    }
    // Not JSON inside: the plain text rules, which end names at quotes and backslashes too.
    appendQuoted(scrub(content, home));
}

}  // namespace

std::string scrub(std::string_view text, std::string_view homeDirectory) {
    std::string out(text);
    if (const std::string_view home = replacedHome(homeDirectory); !home.empty()) replaceAll(out, home, kHome);
    for (const Rule& rule : kRules) apply(out, rule);
    return out;
}

std::string scrubJSON(std::string_view json, std::string_view homeDirectory) {
    const std::string_view home = replacedHome(homeDirectory);
    std::string out;
    out.reserve(json.size());
    std::size_t at = 0;
    while (at < json.size()) {
        const std::size_t open = json.find('"', at);
        if (open == std::string_view::npos) {
            out.append(json.substr(at));
            break;
        }
        out.append(json.substr(at, open - at));
        // The closing quote: the first one no backslash escapes. A raw line feed cannot be in a
        // string, so it ends a torn one.
        std::size_t close = open + 1;
        while (close < json.size() && json[close] != '"' && json[close] != '\n') {
            const bool escapes = json[close] == '\\' && close + 1 < json.size() && json[close + 1] != '\n';
            close += escapes ? 2 : 1;
        }
        if (close >= json.size() || json[close] != '"') {
            close = std::min(close, json.size());
            out.append(scrub(json.substr(open, close - open), home));
            at = close;
            continue;
        }
        const std::string_view content = json.substr(open + 1, close - open - 1);
        std::size_t next = close + 1;
        while (next < json.size() && std::string_view(" \t\r\n").find(json[next]) != std::string_view::npos) ++next;
        const bool isKey = next < json.size() && json[next] == ':';
        if (isKey) {
            out.append(json.substr(open, close + 1 - open));
        } else {
            appendScrubbedString(out, content, home);
        }
        at = close + 1;
    }
    return out;
}

std::string scrub(std::string_view text) { return scrub(text, currentHomeDirectory()); }

std::string currentHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace nolt::DiagnosticRedaction
