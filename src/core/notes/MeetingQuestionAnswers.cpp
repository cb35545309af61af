// What the stored questions of a meeting need: cited source numbers, the currency of a stored
// source and the questions' Markdown.
#include "core/base/AsciiDigits.h"
#include "core/notes/AttachmentPath.h"
#include "core/notes/MeetingQuestionEvidence.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace nolt::MeetingQuestionEvidence {

namespace {

constexpr std::string_view kMiddleDot = " \u00B7 ";

// Linear search by `id`; the first record wins. Null means either no id was stored or no record
// has it. The result points into `records`, so it is valid only while that vector is unchanged.
template <typename Record>
const Record* withID(const std::vector<Record>& records, const std::optional<UUID>& id) {
    if (!id) {
        return nullptr;
    }
    const auto found = std::ranges::find(records, *id, &Record::id);
    return found == records.end() ? nullptr : &*found;
}

// The source's own test on one text: its hash when it has one, else the last line of its
// excerpt as a plain substring.
bool matches(const MeetingAnswerSource& source, std::string_view text) {
    // The hash covers the whole passage or line, so a change outside the part shown in the excerpt
    // also counts.
    if (source.contentSHA256) {
        return digest(text) == *source.contentSHA256;
    }
    // A material excerpt may carry a "[Page ..." marker on a line above the quoted text, so only
    // the last line is compared.
    const std::vector<std::string_view> lines = Whitespace::split(source.excerpt, Whitespace::Set::newline);
    return text.find(lines.back()) != std::string_view::npos;
}

// Lines are split and trimmed just as lineCandidates does before hashing. A line that was moved or
// indented differently therefore still matches; one whose words changed does not.
bool anyLineMatches(const MeetingAnswerSource& source, std::string_view text) {
    return std::ranges::any_of(Whitespace::split(text, Whitespace::Set::newline),
                               [&](std::string_view line) { return matches(source, Whitespace::trimmed(line)); });
}

// A recording path that may become a link: relative, inside the meeting's folder, made of
// plain components. Paths come from meeting records, which may arrive from other machines.
bool isLinkableRecordingPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::size_t start = 0;
    // The bound is `<=` so that a trailing slash is seen: for "audio/" the last round has `start`
    // 6, equal to the size, and finds an empty component. Without a trailing slash, `start` ends
    // one past the size and the loop stops.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        // A leading slash gives an empty first component, so absolute paths are refused here too,
        // as are doubled slashes and names that begin with a dot.
        if (component.empty() || component == "." || component == ".." || component.starts_with('.')) {
            return false;
        }
        start = end + 1;
    }
    // Backslash and colon are refused because some systems read them as a separator or a drive
    // mark, and a colon can also end a URL scheme.
    return std::ranges::none_of(path, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '\\' || c == ':';
    });
}

// A relative path as a link target (a recording's or a file's): every byte but unreserved
// characters and "/" percent-encoded, so that spaces and brackets cannot end the Markdown link.
std::string linkTarget(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (AsciiDigits::isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            // Works byte by byte, so a space becomes "%20" and a two-byte "é" becomes "%C3%A9".
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

// The suffix that follows a source's excerpt in the Markdown, with its own leading dot, or empty.
// A transcript source is followed from passage to recording; when either is gone there is no
// suffix. Edited-transcript and rough-note sources have none.
std::string linkPart(const MeetingAnswerSource& source, const Meeting& meeting, bool linksToFiles) {
    if (source.kind == MeetingAnswerSource::Kind::transcript) {
        const TranscriptSegment* passage = withID(meeting.transcriptSegments, source.segmentID);
        const AudioArtifact* recording =
            passage == nullptr ? nullptr : withID(meeting.audio, std::optional<UUID>(passage->audioArtifactID));
        if (recording == nullptr) {
            return {};
        }
        // This is the passage's `startSeconds`, not the source's `meetingSeconds`, because the
        // "#t=" fragment seeks within the linked recording.
        const std::string time = fmt::format("{:.1f}", passage->startSeconds);
        if (!linksToFiles || recording->isRemoved() || !isLinkableRecordingPath(recording->relativePath)) {
            return std::string(kMiddleDot) + time + "s in Nolt";
        }
        return std::string(kMiddleDot) + "[Audio](" + linkTarget(recording->relativePath) + "#t=" + time + ")";
    }
    // Unlike a recording, a file that cannot be linked leaves no note in place of the link.
    if (source.kind == MeetingAnswerSource::Kind::material && linksToFiles) {
        const MeetingAttachment* attachment = withID(meeting.attachments, source.attachmentID);
        if (attachment != nullptr && AttachmentPath::isSafe(attachment->relativePath)) {
            return std::string(kMiddleDot) + "[Open file](" + linkTarget(attachment->relativePath) + ")";
        }
    }
    return {};
}

}  // namespace

// With `count` 5, "[2] and [03], not [9]" gives 2 and 3. A set, so repeated citations count once
// and come out in ascending order.
std::set<int> citedSourceNumbers(std::string_view answer, int count) {
    std::set<int> out;
    for (std::size_t at = answer.find('['); at != std::string_view::npos; at = answer.find('[', at + 1)) {
        std::size_t end = at + 1;
        while (end < answer.size() && AsciiDigits::isDigit(answer[end])) {
            ++end;
        }
        // Skips "[]", "[1, 2]" and a bracket left open at the end. The search resumes right after
        // this "[", so the inner number of "[[1]" is still found.
        if (end == at + 1 || end == answer.size() || answer[end] != ']') {
            continue;
        }
        std::int64_t number = 0;
        const auto [rest, error] = std::from_chars(answer.data() + at + 1, answer.data() + end, number);
        // A number too long for 64 bits sets `error` and is dropped. The range test comes before
        // the cast, so the value fits an int.
        if (error == std::errc() && number >= 1 && number <= count) {
            out.insert(static_cast<int>(number));
        }
        at = end;
    }
    return out;
}

// A transcript source is tied to its own passage by id, so the same words in another passage do
// not count. The line kinds accept a match on any line of their text. A deleted passage or
// attachment, or a kind not handled here, counts as changed.
bool isCurrent(const MeetingAnswerSource& source, const Meeting& meeting) {
    if (source.kind == MeetingAnswerSource::Kind::transcript) {
        const TranscriptSegment* passage = withID(meeting.transcriptSegments, source.segmentID);
        return passage != nullptr && matches(source, passage->text);
    }
    if (source.kind == MeetingAnswerSource::Kind::editedTranscript) {
        return anyLineMatches(source, meeting.transcript());
    }
    if (source.kind == MeetingAnswerSource::Kind::roughNote) {
        return anyLineMatches(source, meeting.roughNotes);
    }
    if (source.kind == MeetingAnswerSource::Kind::material) {
        const MeetingAttachment* attachment = withID(meeting.attachments, source.attachmentID);
        return attachment != nullptr && anyLineMatches(source, attachment->contextText());
    }
    return false;
}

std::optional<std::string> markdown(const Meeting& meeting, bool linksToFiles) {
    if (meeting.questions.empty()) {
        return std::nullopt;
    }
    std::string out =
        "## Questions about this meeting\n\n"
        "AI answers and numbered passages are suggestions; verify important claims against the source.";
    for (const MeetingQuestion& question : meeting.questions) {
        out += "\n\n### " + question.question + "\n\n" + question.answer + "\n\nSources to inspect:";
        for (std::size_t index = 0; index < question.sources.size(); ++index) {
            const MeetingAnswerSource& source = question.sources[index];
            // `index + 1` is the number that the answer cites as "[n]", so the list has to keep
            // the stored order of the sources.
            out += fmt::format("\n{}. **{}:** {}", index + 1, source.title, source.excerpt);
            out += linkPart(source, meeting, linksToFiles);
            // A changed source stays in the list with a mark, since dropping it would shift the
            // numbers of those after it.
            if (!isCurrent(source, meeting)) {
                out += " \u00B7 source changed";
            }
        }
    }
    return out;
}

}  // namespace nolt::MeetingQuestionEvidence
