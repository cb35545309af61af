/*
 * Finds single values in the text of an os-release file and shapes them into a three-part version
 * or a readable name. The current functions read the file and pass its text to the parsing
 * functions, which touch no file themselves. The file is read anew on each call, and fallbacks
 * stand in for a missing file or key.
 */
#include "platform/system/SystemVersion.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace nolt::SystemVersion {

namespace {

// Strips one pair of matching quotes; a lone or mismatched quote stays.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Up to three leading numbers of a version text ("12", "22.04", "3.19.1_alpha"); absent ones 0.
std::string padded(std::string_view version) {
    // "3.19.1_alpha" gives "3.19.1", "22.04" gives "22.04.0" with its zero kept because the parts
    // stay text, and a text without leading digits gives "0.0.0".
    std::array<std::string, 3> parts{"0", "0", "0"};
    std::size_t part = 0;
    std::size_t at = 0;
    while (part < parts.size() && at < version.size()) {
        std::size_t end = at;
        while (end < version.size() && version[end] >= '0' && version[end] <= '9') ++end;
        if (end == at) break;
        parts[part++] = std::string(version.substr(at, end - at));
        if (end >= version.size() || version[end] != '.') break;
        at = end + 1;
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

// The unquoted value of `key` ("VERSION_ID=") in an os-release text; none without the key.
std::optional<std::string_view> value(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    // The last line needs no newline: end is then the text's size, and start moves one past it,
    // which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // The first matching line wins. The result is a view into text and is valid only as long
        // as text is.
        if (line.starts_with(key)) return unquoted(line.substr(key.size()));
        start = end + 1;
    }
    return std::nullopt;
}

// This system's os-release text; empty when neither file can be read.
std::string osRelease() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        // The second path is tried only when the first cannot be opened, not when it lacks a key.
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return {};
}

}  // namespace

std::string fromOSRelease(std::string_view text) {
    const std::optional<std::string_view> version = value(text, "VERSION_ID=");
    return version ? padded(*version) : std::string("0.0.0");
}

std::string nameFromOSRelease(std::string_view text) {
    const std::optional<std::string_view> name = value(text, "PRETTY_NAME=");
    return name ? std::string(*name) : std::string("Linux");
}

// The temporary text lives until the full expression ends, so the views taken inside stay valid
// until they are copied into the result.
std::string current() { return fromOSRelease(osRelease()); }

std::string currentName() { return nameFromOSRelease(osRelease()); }

}  // namespace nolt::SystemVersion
