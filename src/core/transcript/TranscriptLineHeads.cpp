#include "core/transcript/TranscriptLineHeads.h"

#include <algorithm>
#include <optional>

namespace nolt::TranscriptLineHeads {

namespace {

constexpr std::string_view kUnavailableTime = "Time unavailable";
constexpr std::string_view kUntimed = " \u00B7 passage times unavailable";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the speaker of a line head starts: after "[", a clock ("07:05", "125:05" or
// "Time unavailable") and one space; none for a line that has no such head.
std::optional<std::size_t> speakerStart(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    std::size_t at = 1;
    if (line.substr(at).starts_with(kUnavailableTime)) {
        at += kUnavailableTime.size();
    } else {
        const std::size_t minutes = at;
        while (at < line.size() && isDigit(line[at])) ++at;
        if (at - minutes < 2 || at + 3 > line.size() || line[at] != ':' || !isDigit(line[at + 1]) ||
            !isDigit(line[at + 2])) {
            return std::nullopt;
        }
        at += 3;
    }
    if (at >= line.size() || line[at] != ' ') return std::nullopt;
    return at + 1;
}

// True when `speaker` stands whole at `at` in the head: followed by "]", or by the note that
// the passage has no times of its own and then "]".
bool headNames(std::string_view line, std::size_t at, std::string_view speaker) {
    if (speaker.empty() || !line.substr(at).starts_with(speaker)) return false;
    const std::string_view rest = line.substr(at + speaker.size());
    return rest.starts_with(']') || (rest.starts_with(kUntimed) && rest.substr(kUntimed.size()).starts_with(']'));
}

template <class From, class To>
std::string renamed(std::string_view text, std::span<const Side> sides, From from, To to) {
    std::string out;
    out.reserve(text.size());
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        const std::optional<std::size_t> at = speakerStart(line);
        const Side* match = nullptr;
        for (const Side& side : sides) {
            if (at && headNames(line, *at, from(side))) {
                match = &side;
                break;
            }
        }
        if (match) {
            out.append(line.substr(0, *at)).append(to(*match)).append(line.substr(*at + from(*match).size()));
        } else {
            out.append(line);
        }
        if (end == text.size()) break;
        out += '\n';
        begin = end + 1;
    }
    return out;
}

}  // namespace

std::string named(std::string_view text, std::span<const Side> sides) {
    return renamed(
        text, sides, [](const Side& side) -> std::string_view { return side.label; },
        [](const Side& side) -> std::string_view { return side.name; });
}

std::string labelled(std::string_view text, std::span<const Side> sides) {
    return renamed(
        text, sides, [](const Side& side) -> std::string_view { return side.name; },
        [](const Side& side) -> std::string_view { return side.label; });
}

}  // namespace nolt::TranscriptLineHeads
