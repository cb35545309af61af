/*
 * Matches a transcript to a recording by folder and stem, decodes its bytes to UTF-8 and cuts
 * subtitle text into timed passages. load() runs the whole path: format from the extension, a
 * size-limited read, decoding, then parse(), which hands each block of lines to cue(). cue()
 * relies on seconds() for the times and, for WebVTT, on voiceName() and cleanVTT() for the words.
 * Malformed cues vanish silently, so a subtitle file without one usable cue surfaces only as
 * load()'s empty error.
 */
#include "app/audioimport/TranscriptSidecar.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/json/JSONDocument.h"
#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/text/OutsideText.h"

namespace nolt::TranscriptSidecar {

namespace {

using Whitespace::Set;

// The lower number wins in find(), which puts the formats with times ahead of plain text.
int preference(Format format) {
    switch (format) {
        case Format::srt: return 0;
        case Format::vtt: return 1;
        case Format::text: return 2;
    }
    return 3;
}

std::string lowerStem(const std::filesystem::path& path) { return CaseMapping::lowercased(path.stem().string()); }

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Keeps empty pieces and returns at least one, even for empty text. The pieces are views into
// `text`, so its buffer must outlive them.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            pieces.push_back(text);
            return pieces;
        }
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
}

// Seconds of "hh:mm:ss.fff" or "mm:ss,fff"; hours optional, pieces not range-checked.
std::optional<double> seconds(std::string_view time) {
    const std::string dotted = replacedAll(std::string(time), ",", ".");
    std::vector<std::string_view> pieces;
    for (std::string_view piece : splitAt(dotted, ":")) {
        if (!piece.empty()) pieces.push_back(piece);
    }
    // Empty pieces are already gone, so ":30" counts as one piece and gives no time.
    if (pieces.size() < 2 || pieces.size() > 3) return std::nullopt;
    double value = 0;
    for (std::string_view piece : pieces) {
        // Digits and one point only, so that no locale, sign or exponent is read.
        if (std::count(piece.begin(), piece.end(), '.') > 1 ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) ||
            piece == ".") {
            return std::nullopt;
        }
        // Each piece shifts the sum by a factor of 60: "01:02:03,500" runs 1, 62, 3723.5, and
        // "02:03.5" gives 123.5 by the same steps.
        value = value * 60 + std::stod(std::string(piece));
    }
    return value;
}

// UTF-16 in the byte order its mark gives, else little-endian; none for an odd length or a
// broken surrogate pair.
std::optional<std::string> fromUTF16(std::string_view bytes) {
    if (bytes.size() % 2 != 0 || bytes.empty()) return std::nullopt;
    bool bigEndian = false;
    std::size_t at = 0;
    // Captures bigEndian by reference, so units read after the mark is recognised use the order it
    // gave.
    const auto unit = [&](std::size_t index) {
        const auto first = static_cast<unsigned char>(bytes[index]);
        const auto second = static_cast<unsigned char>(bytes[index + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    // The first unit is read as little-endian: bytes FF FE give 0xFEFF, and FE FF give 0xFFFE,
    // which reveals big-endian text. Either mark is skipped.
    if (unit(0) == 0xFEFF) {
        at = 2;
    } else if (unit(0) == 0xFFFE) {
        bigEndian = true;
        at = 2;
    }
    std::string text;
    while (at < bytes.size()) {
        const char16_t lead = unit(at);
        at += 2;
        // A trailing surrogate without a leading one before it means this is not well-formed
        // UTF-16.
        if (lead >= 0xDC00 && lead <= 0xDFFF) return std::nullopt;
        if (lead < 0xD800 || lead > 0xDBFF) {
            Utf8::append(text, lead);
            continue;
        }
        if (at >= bytes.size()) return std::nullopt;
        const char16_t trail = unit(at);
        at += 2;
        if (trail < 0xDC00 || trail > 0xDFFF) return std::nullopt;
        // Each half carries ten bits above 0x10000: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
        Utf8::append(text, 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (trail - 0xDC00));
    }
    return text;
}

// Each byte is its own code point, so this cannot reject input. The cast matters where char is
// signed: byte 0xE9 must become U+00E9, not a negative value.
std::string fromLatin1(std::string_view bytes) {
    std::string text;
    for (char byte : bytes) Utf8::append(text, static_cast<unsigned char>(byte));
    return text;
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::optional<TimedText> cue(const std::vector<std::string_view>& lines, Format format) {
    // Lines before the timing line, such as an SRT number or a WebVTT cue identifier, are passed
    // over and never reach the text.
    const auto timing = std::find_if(lines.begin(), lines.end(),
                                     [](std::string_view line) { return line.find("-->") != std::string_view::npos; });
    if (timing == lines.end()) return std::nullopt;
    const std::vector<std::string_view> parts = splitAt(*timing, "-->");
    if (parts.size() != 2) return std::nullopt;
    const std::string_view startText = Whitespace::trimmed(parts[0], Set::horizontal);
    std::string_view endText = Whitespace::trimmed(parts[1], Set::horizontal);
    // Cuts WebVTT cue settings after the end time: "00:05.000 align:start" becomes "00:05.000".
    // Without a space, find() gives npos and the whole text stays.
    endText = endText.substr(0, endText.find(' '));
    const std::optional<double> start = seconds(startText);
    const std::optional<double> end = seconds(endText);
    if (!start || !end) return std::nullopt;
    std::vector<std::string> texts;
    std::optional<std::string> speaker;
    for (auto line = timing + 1; line != lines.end(); ++line) {
        // The voice is read from the raw line because cleanVTT() removes its tag. The first name
        // found leads the whole cue, even if a later line names another.
        if (format == Format::vtt && !speaker) speaker = voiceName(*line);
        std::string text = format == Format::vtt ? cleanVTT(*line) : std::string(*line);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    std::string passage = joined(texts, " ");
    if (speaker && !passage.empty()) passage = *speaker + ": " + passage;
    if (passage.empty()) return std::nullopt;
    // An end before the start is raised to it, so a cue from 5 to 3 seconds becomes 5 to 5 and no
    // span has a negative length.
    return TimedText{*start, std::max(*start, *end), std::move(passage)};
}

}  // namespace

std::string_view rawValue(Format format) {
    switch (format) {
        case Format::srt: return "srt";
        case Format::vtt: return "vtt";
        case Format::text: return "text";
    }
    return "";
}

// Compares against rawValue(), so the two directions can't drift apart; a new format must be added
// to this list as well. The match is case-sensitive.
std::optional<Format> formatFromRawValue(std::string_view text) {
    for (Format format : {Format::srt, Format::vtt, Format::text}) {
        if (rawValue(format) == text) return format;
    }
    return std::nullopt;
}

std::optional<Format> formatOf(const std::filesystem::path& path) {
    const std::string extension = CaseMapping::lowercased(path.extension().string());
    if (extension == ".srt") return Format::srt;
    if (extension == ".vtt") return Format::vtt;
    if (extension == ".txt") return Format::text;
    return std::nullopt;
}

std::string SidecarError::message() const {
    const std::string shown = OutsideText::isolated(name);
    if (kind == Kind::empty) return "The transcript " + shown + " has no text.";
    return "Nolt couldn't read the transcript " + shown + ".";
}

std::optional<std::filesystem::path> find(const std::filesystem::path& recording,
                                          const std::vector<std::filesystem::path>& candidates) {
    const std::string base = lowerStem(recording);
    // Folders are compared as normalised text without touching the disk: "a/./b" equals "a/b", but
    // a link to the same folder does not.
    const std::filesystem::path folder = recording.lexically_normal().parent_path();
    std::optional<std::filesystem::path> best;
    std::optional<Format> bestFormat;
    for (const std::filesystem::path& candidate : candidates) {
        const std::optional<Format> format = formatOf(candidate);
        if (!format || candidate.lexically_normal().parent_path() != folder) continue;
        const std::string stem = lowerStem(candidate);
        // For "Talk.m4a", both "talk.srt" and "Talk.transcript.txt" qualify, since only the last
        // extension is cut from the stem.
        const bool named = std::any_of(std::begin(suffixes), std::end(suffixes),
                                       [&](std::string_view suffix) { return stem == base + std::string(suffix); });
        if (!named) continue;
        // The strict comparison keeps the earlier candidate when two share a format.
        if (!best || preference(*format) < preference(*bestFormat)) {
            best = candidate;
            bestFormat = format;
        }
    }
    return best;
}

[[nodiscard]] std::expected<std::pair<TranscriptionResult, Format>, SidecarError> load(
    const std::filesystem::path& path, FileSystem& files) {
    const std::string name = path.filename().string();
    const SidecarError unreadable{SidecarError::Kind::unreadable, name};
    const std::optional<Format> format = formatOf(path);
    if (!format) return std::unexpected(unreadable);
    std::expected<std::string, FileError> bytes = files.readFile(path, maximumBytes);
    if (!bytes) return std::unexpected(unreadable);
    std::string text;
    // Latin-1 accepts any bytes, so it must be tried last; before UTF-16 it would leave that
    // branch unreachable.
    if (Utf8::isValid(*bytes)) {
        text = std::move(*bytes);
    } else if (std::optional<std::string> wide = fromUTF16(*bytes)) {
        text = std::move(*wide);
    } else {
        text = fromLatin1(*bytes);
    }
    TranscriptionResult result = parse(text, *format);
    // Also catches subtitle files in which cues were present but none could be used.
    if (Whitespace::isBlank(result.text)) return std::unexpected(SidecarError{SidecarError::Kind::empty, name});
    return std::pair{std::move(result), *format};
}

TranscriptionResult parse(std::string_view raw, Format format) {
    // Pairs go first: replacing "\r" alone would turn "\r\n" into "\n\n" and make each line a
    // block of its own.
    std::string text = replacedAll(replacedAll(std::string(raw), "\r\n", "\n"), "\r", "\n");
    // Removes the UTF-8 byte order mark, so that the "WEBVTT" test below sees the word at the very
    // start.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    TranscriptionResult result;
    if (format == Format::text) {
        result.text = std::string(Whitespace::trimmed(text));
        return result;
    }
    std::vector<std::string> passages;
    // Extra blank lines do no harm: three newlines in a row leave an empty line at the head of the
    // next block, and empty lines are dropped.
    for (std::string_view block : splitAt(text, "\n\n")) {
        std::vector<std::string_view> lines;
        for (std::string_view line : splitAt(block, "\n")) {
            line = Whitespace::trimmed(line, Set::horizontal);
            if (!line.empty()) lines.push_back(line);
        }
        if (lines.empty()) continue;
        // Header, comment, style and region blocks are recognised by how their first line begins
        // and never reach cue().
        if (format == Format::vtt) {
            const std::string_view first = lines.front();
            if (first.starts_with("WEBVTT") || first.starts_with("NOTE") || first.starts_with("STYLE") ||
                first.starts_with("REGION")) {
                continue;
            }
        }
        if (std::optional<TimedText> passage = cue(lines, format)) {
            // The text is copied before the passage is moved away. Both lists grow together, so
            // each timed span has its line in result.text, in file order.
            passages.push_back(passage->text);
            result.timedSpans.push_back(std::move(*passage));
        }
    }
    result.text = joined(passages, "\n");
    return result;
}

ModelChoice providedChoice(Format format) {
    // The raw values need no JSON escaping. Both results below are dereferenced unchecked, so this
    // text must stay valid for ModelChoice::fromJSON() if the keys it expects change.
    const std::string json =
        std::string(R"({"provider":"Provided transcript","model":")") + std::string(rawValue(format)) + "\"}";
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(json);
    std::expected<ModelChoice, JSONError> choice = ModelChoice::fromJSON(document->root());
    return *choice;
}

std::string cleanVTT(std::string_view line) {
    static const Regex tags = constantRegex("<[^>]*>");
    // Tags go before references are decoded, so an escaped "&lt;b&gt;" survives as the literal
    // text "<b>".
    std::string text = tags.replacingAll(line, "");
    // "&amp;" must come last: "&amp;lt;" then ends as "&lt;", where decoding it first would
    // produce "<".
    for (auto [reference, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&nbsp;", " "},
                                        std::pair{"&quot;", "\""}, std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}}) {
        text = replacedAll(std::move(text), reference, character);
    }
    return std::string(Whitespace::trimmed(text, Set::horizontal));
}

std::optional<std::string> voiceName(std::string_view line) {
    // White space must follow the "v" or its classes, so "</v>" and a bare "<v>" name nobody.
    static const Regex voice = constantRegex(R"(<v(?:\.[^ >]*)?\s+([^>]+)>)");
    const std::optional<Regex::Match> match = voice.firstMatch(line);
    if (!match || !match->group(1)) return std::nullopt;
    const std::string_view name = Whitespace::trimmed(match->group(1)->of(line), Set::horizontal);
    if (name.empty()) return std::nullopt;
    // Copies the name, which until here is only a view into `line`.
    return std::string(name);
}

}  // namespace nolt::TranscriptSidecar
