/*
 * Turns a meeting's passages into timed cues, and cues into SRT or WebVTT text. The overloads that
 * take a meeting run hasValidTiming() first, because cues() leaves out a passage with an unusable
 * range without reporting it. They then pass the cues to the overloads that take a list, which
 * check the ranges again and render through blocks(). Escaping comes last, on finished lines, so
 * wrapping and cue timing count characters as they are read and not as entities.
 */
#include "core/transcript/TranscriptSubtitles.h"

#include "core/text/AudioTimeText.h"
#include "core/model/Meeting.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingClock.h"
#include "core/transcript/TranscriptTimeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nolt::TranscriptSubtitles {

namespace {

std::optional<std::int64_t> milliseconds(double seconds) {
    return AudioTimeText::integer(seconds * 1000, AudioTimeText::Rounding::toNearestOrAwayFromZero);
}

// Both conversions are tested along with the order, so a time too large for whole milliseconds is
// refused here and timestamp() does not put its fallback text into an accepted file.
bool validRange(double start, double end) {
    return std::isfinite(start) && std::isfinite(end) && start >= 0 && start < end && milliseconds(start) &&
           milliseconds(end);
}

// Rounds once, before the split into fields, so the carry reaches them all: 59.9996 s becomes
// 60000 ms and prints as one minute, not as 60 seconds.
std::string timestamp(double seconds, char separator) {
    const std::optional<std::int64_t> ms = milliseconds(seconds);
    if (!ms) {
        return std::string(AudioTimeText::unavailable);
    }
    // Hours take no modulo and may grow past two digits. 3723004 ms gives 01:02:03, the separator
    // and 004.
    return fmt::format("{:02}:{:02}:{:02}{}{:03}", *ms / 3'600'000, (*ms / 60'000) % 60, (*ms / 1000) % 60, separator,
                       *ms % 1000);
}

// Greedy filling: a line of 36 characters takes a word of 5 (36 + 1 + 5 = 42) but not one of 6. A
// word over the limit is not cut and gets a line to itself. Words must not be empty, since an
// empty line here means that none has been started.
std::vector<std::string> wrap(const std::vector<std::string_view>& words) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t lineCharacters = 0;
    for (const std::string_view word : words) {
        const std::size_t characters = Graphemes::count(word);
        if (line.empty()) {
            line = word;
            lineCharacters = characters;
        } else if (lineCharacters + 1 + characters > maximumLineCharacters) {
            lines.push_back(std::move(line));
            line = word;
            lineCharacters = characters;
        } else {
            line += ' ';
            line += word;
            lineCharacters += 1 + characters;
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

// Every line break as a space: a break inside a name or line would end the cue early.
std::string singleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8::Scalar s : Utf8::scalars(text)) {
        if (Whitespace::contains(Whitespace::Set::newline, s.value)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(s.offset, s.length));
        }
    }
    return out;
}

// The search resumes after the inserted text, so a replacement that contains what it replaces, as
// "&amp;" does, is not replaced again and the loop ends.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// SRT has no escapes: a text line must neither break nor read as a timing line.
std::string srtText(std::string_view text) {
    std::string out = singleLine(text);
    replaceAll(out, "-->", "\u2192");
    return out;
}

std::string vttText(std::string_view text) {
    std::string out = singleLine(text);
    // The ampersand must go first; after the others it would turn "&lt;" into "&amp;lt;".
    replaceAll(out, "&", "&amp;");
    replaceAll(out, "<", "&lt;");
    replaceAll(out, ">", "&gt;");
    return out;
}

// The cue's lines in the format's safe form, without lines left empty.
template <class Escape>
std::vector<std::string> safeLines(const Cue& cue, Escape escape) {
    std::vector<std::string> lines;
    for (const std::string& line : cue.lines) {
        std::string safe = escape(line);
        // A blank line ends a cue in both formats, so an empty one here would cut off the lines
        // after it.
        if (!safe.empty()) {
            lines.push_back(std::move(safe));
        }
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) {
            out += '\n';
        }
        out += line;
    }
    return out;
}

// True for an empty list, which is how no cues still gives a valid result.
bool allValid(const std::vector<Cue>& cues) {
    return std::all_of(cues.begin(), cues.end(), [](const Cue& cue) { return validRange(cue.start, cue.end); });
}

// Each block ends with a line break, and the one put before the next block makes the blank line
// between them. None follows the last block.
template <class Text>
std::string blocks(const std::vector<Cue>& cues, char separator, Text cueText) {
    std::string out;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += fmt::format("{}\n{} --> {}\n", i + 1, timestamp(cues[i].start, separator),
                           timestamp(cues[i].end, separator));
        out += cueText(cues[i]);
        out += '\n';
    }
    return out;
}

// A passage lasts from its start to its end, or one second when the end is not after it.
double durationOf(const TranscriptSegment& passage) {
    // A NaN difference fails the comparison too and counts as one second, so bad times have to be
    // caught by hasValidTiming() and not here.
    const double duration = passage.endSeconds - passage.startSeconds;
    return duration > 0 ? duration : 1.0;
}

// Every passage with text can be placed on the meeting clock with a usable range.
bool hasValidTiming(const Meeting& meeting) {
    const MeetingClock clock(meeting);
    return std::all_of(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                       [&](const TranscriptSegment& passage) {
                           if (Whitespace::isBlank(passage.text)) {
                               return true;
                           }
                           const double s = passage.startSeconds;
                           const double e = passage.endSeconds;
                           // Equal start and end pass, because durationOf() gives such a passage
                           // one second.
                           if (!std::isfinite(s) || !std::isfinite(e) || s < 0 || e - s < 0) {
                               return false;
                           }
                           // This is the range that cues() hands to passageCues(). Keep the two
                           // the same, or a passage accepted here could vanish from the file.
                           const double t = clock.seconds(passage);
                           return validRange(t, t + durationOf(passage));
                       });
}

}  // namespace

std::string ExportError::message() const {
    return "Some transcript passages have unavailable or invalid timing. Review their times before exporting "
           "subtitles. No subtitle file was written.";
}

// speakerName is called once for each passage with text and must hold a function; an empty one
// throws std::bad_function_call.
std::vector<Cue> cues(const Meeting& meeting, const SpeakerName& speakerName) {
    const MeetingClock clock(meeting);
    std::vector<Cue> all;
    for (const TranscriptSegment& passage : TranscriptTimeline::orderedSegments(meeting)) {
        if (Whitespace::isBlank(passage.text)) {
            continue;
        }
        const double start = clock.seconds(passage);
        for (Cue& cue : passageCues(passage.text, start, durationOf(passage), speakerName(passage.id))) {
            all.push_back(std::move(cue));
        }
    }
    return all;
}

[[nodiscard]] std::expected<std::string, ExportError> srt(const Meeting& meeting, const SpeakerName& speakerName) {
    if (!hasValidTiming(meeting)) {
        return std::unexpected(ExportError{});
    }
    return srt(cues(meeting, speakerName));
}

[[nodiscard]] std::expected<std::string, ExportError> vtt(const Meeting& meeting, const SpeakerName& speakerName) {
    if (!hasValidTiming(meeting)) {
        return std::unexpected(ExportError{});
    }
    return vtt(cues(meeting, speakerName));
}

[[nodiscard]] std::expected<std::string, ExportError> srt(const std::vector<Cue>& cues) {
    if (!allValid(cues)) {
        return std::unexpected(ExportError{});
    }
    return blocks(cues, ',', [](const Cue& cue) {
        std::vector<std::string> lines = safeLines(cue, srtText);
        // The name is added after wrapping, so the first line may run past the limit. A cue with
        // no line left gets no name either.
        if (cue.speaker && !lines.empty()) {
            lines.front() = srtText(*cue.speaker) + ": " + lines.front();
        }
        return joined(lines);
    });
}

[[nodiscard]] std::expected<std::string, ExportError> vtt(const std::vector<Cue>& cues) {
    if (!allValid(cues)) {
        return std::unexpected(ExportError{});
    }
    const std::string text = blocks(cues, '.', [](const Cue& cue) {
        const std::string lines = joined(safeLines(cue, vttText));
        if (!cue.speaker) {
            return lines;
        }
        // The voice tag spans all lines of the cue. The name is escaped as well, since a ">" in it
        // would close the tag early.
        return "<v " + vttText(*cue.speaker) + ">" + lines + "</v>";
    });
    // WebVTT wants a blank line between the header and the first cue.
    return text.empty() ? std::string("WEBVTT\n") : "WEBVTT\n\n" + text;
}

std::vector<Cue> passageCues(std::string_view text, double start, double duration,
                             const std::optional<std::string>& speaker) {
    std::vector<std::string_view> words;
    for (const std::string_view piece : Whitespace::split(text, Whitespace::Set::whiteSpace)) {
        // Empty pieces would put double spaces into the wrapped lines.
        if (!piece.empty()) {
            words.push_back(piece);
        }
    }
    std::vector<std::string> lines = wrap(words);
    const double end = start + duration;
    if (lines.empty() || !validRange(start, end) || !(duration > 0)) {
        return {};
    }
    const std::size_t n = lines.size();
    // The millisecond taken off keeps a passage barely over a multiple of seven from gaining a
    // cue: 7.0005 s asks for one, 7.5 s for two. The clamp to n keeps every cue supplied with a
    // line and must come before the cast, which is undefined for a double out of range.
    const double byTime = std::clamp(std::ceil((duration - 0.001) / maximumCueSeconds), 1.0, static_cast<double>(n));
    // Rounds up, so 5 lines need 3 cues.
    const std::size_t byLines = (n + 1) / 2;
    const std::size_t count = std::min(std::max(static_cast<std::size_t>(byTime), byLines), n);

    std::vector<std::size_t> characters(count, 0);
    std::size_t total = 0;
    // The first r cues take one line more than the rest. With 5 lines over 10 s, byTime is 2 and
    // byLines 3, so count is 3, q is 1 and r is 2: the cues get 2, 2 and 1 lines.
    const std::size_t q = n / count;
    const std::size_t r = n % count;
    std::vector<Cue> cues(count);
    for (std::size_t group = 0, line = 0; group < count; ++group) {
        const std::size_t size = q + (group < r ? 1 : 0);
        for (std::size_t i = 0; i < size; ++i, ++line) {
            // Counted before the next statement moves the line away.
            characters[group] += Graphemes::count(lines[line]);
            cues[group].lines.push_back(std::move(lines[line]));
        }
        total += characters[group];
    }
    double cursor = start;
    for (std::size_t group = 0; group < count; ++group) {
        Cue& cue = cues[group];
        cue.start = cursor;
        // Each cue starts exactly where the one before ended. From 100 s, 10 s shared by 60 and 40
        // characters gives 100 to 106 and 106 to 110. The last cue takes the end itself, so
        // rounding in the sums cannot shift the passage's end.
        cue.end = group + 1 == count
                      ? end
                      : cursor + duration * static_cast<double>(characters[group]) / static_cast<double>(total);
        cue.speaker = speaker;
        cursor = cue.end;
    }
    return cues;
}

}  // namespace nolt::TranscriptSubtitles
