#include "core/diagnostics/DiagnosticRedaction.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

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

}  // namespace

std::string scrub(std::string_view text, std::string_view homeDirectory) {
    std::string out(text);
    if (homeDirectory.ends_with('/')) homeDirectory.remove_suffix(1);
    if (homeDirectory.size() >= 2) replaceAll(out, homeDirectory, kHome);
    for (const Rule& rule : kRules) apply(out, rule);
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
