// The bundle's readable note (MeetingArchive::markdown): blocks joined by one empty line, the
// text ending in one line feed. Texts from the meeting go in unescaped, except attachment
// names inside their code spans.
#include "core/storage/MeetingArchive.h"

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/NumberText.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace nolt::MeetingArchive {

namespace {

constexpr std::string_view kSeparator = " \u00B7 ";
constexpr std::string_view kFooter =
    "The manifest.json file holds the editable meeting record, timestamps, and audio links. Some Markdown readers "
    "do not seek to the time in an audio link.";

// Puts the separator before every part except the first, so an empty list gives an empty text and
// nothing trails the last part.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text.append(index == 0 ? std::string_view() : separator).append(parts[index]);
    }
    return text;
}

// The text with the first character of each word (after white space) upper-cased.
std::string withCapitalWords(std::string_view text) {
    std::string result;
    bool wordStart = true;
    // Walks user-visible characters rather than bytes, so a letter and its combining marks are
    // upper-cased as one unit.
    for (const std::string_view character : Graphemes::characters(text)) {
        const std::optional<char32_t> first = Utf8::firstScalar(character);
        const bool blank = first && Whitespace::contains(Whitespace::Set::whiteSpace, *first);
        // Only the first non-blank character after a blank is changed: "system audio" becomes
        // "System Audio", while "iPad mini" becomes "IPad Mini". A leading "(" uses up the word
        // start, so "(mic" stays as it is.
        result += wordStart && !blank ? CaseMapping::uppercased(character) : std::string(character);
        wordStart = blank;
    }
    return result;
}

// Lists the transcription records that found no speech. Without such a record the result is
// nullopt, not an empty text, so that markdown() leaves out the heading too.
std::optional<std::string> recordingReview(const Meeting& meeting) {
    std::vector<std::string> lines;
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
        if (record.foundNoSpeech()) {
            lines.push_back("- " + withCapitalWords(record.source.rawValue) + std::string(kSeparator) + "part " +
                            std::to_string(record.segment + 1) + ": no speech found; review the saved recording.");
        }
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    return "## Recording review\n\n" + joined(lines, "\n");
}

std::optional<std::string> materials(const Meeting& meeting) {
    if (meeting.attachments.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (const MeetingAttachment& attachment : meeting.attachments) {
        std::string name = attachment.displayName;
        // A backtick in the name would end the code span early, so "a`b.pdf" is shown as
        // "a'b.pdf". Only this local copy changes, not the attachment's record.
        std::replace(name.begin(), name.end(), '`', '\'');
        lines.push_back("- `" + name + "`" + std::string(kSeparator) + "[Open file](" + attachment.relativePath + ")");
    }
    return "## Meeting materials\n\n" + joined(lines, "\n");
}

// Gives a link only for a recording that is still listed and not removed; the other two cases get
// plain words, so each transcript entry says what became of its audio. With the path "audio/a.m4a"
// and a start of 12.5 the link is "[Audio](audio/a.m4a#t=12.5)".
std::string audioLink(const Meeting& meeting, const TranscriptSegment& passage) {
    const auto recording = std::find_if(meeting.audio.begin(), meeting.audio.end(), [&](const AudioArtifact& audio) {
        return audio.id == passage.audioArtifactID;
    });
    if (recording == meeting.audio.end()) {
        return "Audio unavailable";
    }
    if (recording->isRemoved()) {
        return "Audio removed after transcription";
    }
    // The time in the link is the passage's own startSeconds, while the entry's visible time comes
    // from meetingSeconds; the two may differ, so don't swap one for the other.
    return "[Audio](" + recording->relativePath + "#t=" + NumberText::fixed(passage.startSeconds, 1) + ")";
}

std::optional<std::string> timedTranscript(const Meeting& meeting, const NoteServices& services) {
    if (meeting.transcriptSegments.empty()) {
        return std::nullopt;
    }
    const std::vector<TranscriptSegment> ordered = TranscriptTimeline::orderedSegments(meeting);
    // The speaker lookup is optional. Without it the map is empty and the entries simply carry no
    // speaker part.
    const std::unordered_map<UUID, PassageSpeaker> speakers =
        services.speakers ? services.speakers(meeting, ordered) : std::unordered_map<UUID, PassageSpeaker>();
    // Built once as a set, so that the test for each passage does not search the pinned list
    // again.
    const std::unordered_set<UUID> pinned(meeting.pinnedSegmentIDs.begin(), meeting.pinnedSegmentIDs.end());
    std::vector<std::string> entries;
    for (const TranscriptSegment& passage : ordered) {
        std::string entry = "- " + passage.source.rawValue;
        if (const auto speaker = speakers.find(passage.id); speaker != speakers.end()) {
            // Uncertainty wins over a name: an uncertain speaker is never named, even if a name is
            // present. A speaker that is certain but has no name adds nothing.
            if (speaker->second.uncertain) {
                entry.append(kSeparator).append("speaker uncertain");
            } else if (speaker->second.name) {
                entry.append(kSeparator).append(*speaker->second.name);
            }
        }
        // A full entry has the order source, speaker, time, pin, audio, for example "- mic · Ana ·
        // 75.0s into meeting · pinned · Audio unavailable", with the passage text on the next
        // line.
        entry.append(kSeparator)
            .append(NumberText::fixed(TranscriptTimeline::meetingSeconds(passage, meeting), 1))
            .append("s into meeting");
        if (pinned.contains(passage.id)) {
            entry.append(kSeparator).append("pinned");
        }
        // The two spaces after the line feed indent the text to the width of "- ", which keeps it
        // inside the same Markdown list item.
        entry.append(kSeparator).append(audioLink(meeting, passage)).append("\n  ").append(passage.text);
        entries.push_back(std::move(entry));
    }
    return "## Timed transcript\n\n" + joined(entries, "\n");
}

void appendSection(std::vector<std::string>& blocks, const NoteServices::MarkdownFunction& section,
                   const Meeting& meeting) {
    // Adds nothing both when the service was not supplied and when it returns nullopt, so callers
    // need no check of their own.
    if (section) {
        if (std::optional<std::string> text = section(meeting, true)) {
            blocks.push_back(std::move(*text));
        }
    }
}

}  // namespace

// Collects the sections in reading order and joins them at the end. Title, identifier, creation
// date and footer are there for every meeting; each other section adds its block, heading
// included, only when it has content. The order of the push_back and appendSection calls is the
// order in the note.
std::string markdown(const Meeting& meeting, const NoteServices& services) {
    std::vector<std::string> blocks;
    blocks.push_back("# " + meeting.title);
    blocks.push_back("Nolt meeting ID: `" + meeting.id.text() + "`");
    // A date without an ISO 8601 text leaves the label with nothing after it instead of failing
    // the whole note.
    blocks.push_back("Created: " + meeting.createdAt.iso8601().value_or(""));
    if (!meeting.roughNotes.empty()) {
        blocks.push_back("## My notes\n\n" + meeting.roughNotes);
    }
    if (!meeting.enhancedNotes.empty()) {
        blocks.push_back("## Enhanced notes\n\n" + meeting.enhancedNotes);
    }
    if (std::optional<std::string> review = recordingReview(meeting)) {
        blocks.push_back(std::move(*review));
    }
    appendSection(blocks, services.evidenceReview, meeting);
    appendSection(blocks, services.questionEvidence, meeting);
    if (std::optional<std::string> list = materials(meeting)) {
        blocks.push_back(std::move(*list));
    }
    if (std::optional<std::string> passages = timedTranscript(meeting, services)) {
        blocks.push_back(std::move(*passages));
    }
    // Independent of the timed section above: a meeting with both segments and a transcript text
    // gets both sections.
    if (!meeting.transcript().empty()) {
        blocks.push_back("## Transcript\n\n" + meeting.transcript());
    }
    blocks.push_back(std::string(kFooter));
    // joined() adds nothing after the last block, so the closing line feed is appended here.
    return joined(blocks, "\n\n") + "\n";
}

}  // namespace nolt::MeetingArchive
