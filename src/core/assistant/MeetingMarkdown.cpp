/*
 * Builds the meeting text as a list of sections joined by blank lines at the end, so a part
 * without content leaves neither a heading nor a gap. render() makes one speaker roster and uses
 * it for both the header and the transcript lines, which keeps the names consistent. The claims
 * list is shared as well: the notes look a claim up by its sentence's index, while the decisions
 * section walks the list itself, and both get their marks from mark().
 */
#include "core/assistant/MeetingMarkdown.h"

#include "core/assistant/AssistantText.h"
#include "core/assistant/AssistantToolText.h"
#include "core/text/AudioTimeText.h"
#include "core/diagnostics/NoltLink.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/text/Graphemes.h"
#include "core/text/MarkdownText.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt::MeetingMarkdown {

namespace {

// The result starts with a space because callers append it straight to the statement. Missing
// passage data does not drop a confirmation: the time falls back to 0 and the source label to an
// empty text.
std::string mark(const IndexedClaim& claim) {
    switch (claim.state.value()) {
        case IndexedClaim::State::confirmed:
            return fmt::format(" \u2713 confirmed {} ({})",
                               AudioTimeText::clock(claim.passageMeetingSeconds.value_or(0), /*hours=*/true),
                               claim.passage ? AssistantToolText::sourceLabel(claim.passage->source) : std::string());
        // A confirmation by an assistant changes only the wording here. The state stays
        // unverified, so header() does not count such a claim as confirmed by a person.
        case IndexedClaim::State::unverified:
            return " " + std::string(claim.confirmedByAssistant ? NoteEvidence::assistantMark : unverifiedMarker);
        case IndexedClaim::State::flaggedNotSupported: return " \u2717 marked not supported by the recording";
    }
    return {};
}

// Sentence ends count graphemes, not bytes, so the text is split into graphemes first and a mark
// cannot land inside a character. For "Ship it. Call Ann." with ends 8 and 18, the first pass
// copies "Ship it." and adds its mark, the second copies " Call Ann." and adds the other. The
// cursor only moves forward, so text between two sentences is copied once, along with the later
// one.
std::string annotated(const NoteDocument::Block& block, const std::vector<IndexedClaim>& claims) {
    const std::vector<std::string_view> characters = Graphemes::characters(block.text);
    std::string out;
    std::size_t cursor = 0;
    for (const NoteDocument::Sentence& sentence : block.sentences) {
        const std::size_t end = std::min(sentence.end, characters.size());
        for (; cursor < end; ++cursor) {
            out.append(characters[cursor]);
        }
        // A sentence whose index lies beyond the list is still copied, just without a mark.
        if (sentence.claimIndex < claims.size()) {
            out += mark(claims[sentence.claimIndex]);
        }
    }
    for (; cursor < characters.size(); ++cursor) {
        out.append(characters[cursor]);
    }
    return out;
}

// The separator goes only between parts, so an empty list gives an empty text and a caller that
// needs a final line break adds it.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

std::string header(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims, std::string_view date,
                   const SpeakerRoster& roster, const std::optional<std::string>& folderName) {
    std::vector<std::string> lines{"# " + MarkdownText::line(meeting.title), "", "- Date: " + std::string(date),
                                   "- meeting_id: " + meeting.id.text(),
                                   "- Open in Nolt: " + NoltLink::meeting(meeting.id)};
    // Needs both times and an end later than the start, so a zero or negative duration is never
    // printed.
    if (meeting.startedAt && meeting.endedAt && *meeting.endedAt > *meeting.startedAt) {
        lines.push_back("- Duration: " + AudioTimeText::minutes(*meeting.endedAt - *meeting.startedAt));
    }
    if (folderName) {
        lines.push_back("- Folder: " + MarkdownText::line(*folderName));
    }
    if (!meeting.tags.empty()) {
        lines.push_back("- Tags: " + MarkdownText::line(joined(meeting.tags, ", ")));
    }
    // A named speaker without any passage in this meeting is left out.
    std::vector<std::string> speakers;
    for (const SpeakerRoster::Speaker& speaker : roster.namedSpeakers()) {
        if (speaker.passageCount > 0) {
            speakers.push_back(speaker.name);
        }
    }
    if (!speakers.empty()) {
        lines.push_back("- Speakers (named by the person for this meeting): " +
                        MarkdownText::line(joined(speakers, ", ")));
    }
    const auto confirmed = std::count_if(claims.begin(), claims.end(), [](const IndexedClaim& claim) {
        return claim.state == IndexedClaim::State::confirmed;
    });
    // The last figure is everything not confirmed, including statements marked as not supported: 5
    // statements with 2 confirmed and 1 marked give 5, 2 and 3. The cast keeps the subtraction
    // signed, like the count.
    lines.push_back(fmt::format("- Note statements: {}, confirmed by a person: {}, unverified: {}", claims.size(),
                                confirmed, static_cast<std::int64_t>(claims.size()) - confirmed));
    return joined(lines, "\n");
}

std::string materials(const LibraryMeeting& meeting, bool includeAttachmentText) {
    std::vector<std::string> lines;
    // Set only when an attachment has text that was held back, so the closing notice does not
    // appear for attachments without text. Names and captions are listed either way.
    bool withheld = false;
    for (const LibraryMeeting::Attachment& attachment : meeting.attachments) {
        lines.push_back("- " + MarkdownText::line(attachment.displayName));
        if (attachment.caption && !attachment.caption->empty()) {
            lines.push_back("  Caption: " + MarkdownText::block(*attachment.caption, "  ", false));
        }
        if (!attachment.extractedText || attachment.extractedText->empty()) {
            continue;
        }
        if (!includeAttachmentText) {
            withheld = true;
            continue;
        }
        const std::string_view text = AssistantText::trimmed(*attachment.extractedText);
        if (text.empty()) {
            continue;
        }
        // The limit counts graphemes, while the check below compares bytes. That works because the
        // shown text is a prefix of the full one: fewer bytes means something was cut.
        std::string shown(Graphemes::prefix(text, 6000));
        if (shown.size() < text.size()) {
            shown += "\n[\u2026 text truncated]";
        }
        // Derived from the final text, truncation note included, since that is exactly what the
        // fence has to enclose.
        const std::string fence = MarkdownText::fence(shown);
        lines.push_back("\n  " + fence + "text\n" + MarkdownText::block(shown, "  ") + "\n  " + fence);
    }
    if (withheld) {
        lines.push_back(
            "\nAttachment text is not shared: the person has not allowed meeting materials in AI (Nolt "
            "Settings).");
    }
    return joined(lines, "\n");
}

}  // namespace

// Uncertainty is tested before the name, so a doubtful attribution yields the source label and
// never the guessed name.
std::string speakerLabel(const LibraryMeeting::Passage& passage, const SpeakerRoster& roster) {
    const std::string source = AssistantToolText::sourceLabel(passage.source);
    if (const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
        attribution && attribution->isUncertain()) {
        return source + " (speaker uncertain)";
    }
    return roster.distinctName(passage.id).value_or(source);
}

std::string annotatedNotes(std::string_view notes, const std::vector<IndexedClaim>& claims) {
    const NoteDocument document{std::string(notes)};
    std::vector<std::string> lines;
    for (const NoteDocument::Block& block : document.blocks()) {
        switch (block.kind) {
            case NoteDocument::BlockKind::heading:
                // An empty entry becomes a blank line once the lines are joined; one at the very
                // start is trimmed off at the end.
                lines.emplace_back();
                // Headings move one level down to sit under the document's own "#" title, capped
                // at Markdown's deepest level: 1 becomes "##", while 5 and 6 both become "######".
                // They carry no marks.
                lines.push_back(std::string(static_cast<std::size_t>(std::min(block.level + 1, 6)), '#') + " " +
                                MarkdownText::line(block.text));
                break;
            case NoteDocument::BlockKind::listItem: {
                // A marker starting with a digit is kept as written, so numbering survives; other
                // markers become "-".
                const bool numbered =
                    !block.marker.empty() && block.marker.front() >= '0' && block.marker.front() <= '9';
                std::string line;
                for (int i = 0; i < block.indent; ++i) {
                    line += "  ";
                }
                lines.push_back(line + (numbered ? block.marker : "-") + " " + annotated(block, claims));
                break;
            }
            case NoteDocument::BlockKind::paragraph:
                lines.emplace_back();
                lines.push_back(annotated(block, claims));
                break;
            // No blank line is added before a row, because one would split the table.
            case NoteDocument::BlockKind::tableRow: lines.push_back(annotated(block, claims)); break;
            case NoteDocument::BlockKind::code: {
                const std::string fence = MarkdownText::fence(block.text);
                lines.push_back(fence);
                lines.push_back(block.text);
                lines.push_back(fence);
                break;
            }
            case NoteDocument::BlockKind::rule: lines.push_back("---"); break;
            case NoteDocument::BlockKind::aside:
                lines.emplace_back();
                lines.push_back(block.text);
                break;
        }
    }
    return std::string(AssistantText::trimmed(joined(lines, "\n")));
}

std::string render(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims, bool includeTranscript,
                   bool includeAttachmentText, std::string_view date, const std::optional<std::string>& yourName,
                   const std::optional<std::string>& folderName) {
    const SpeakerRoster speakers = meeting.speakerRoster(yourName);
    std::vector<std::string> sections{header(meeting, claims, date, speakers, folderName)};
    if (!claims.empty()) {
        sections.push_back(
            "> Nolt's AI wrote the notes below. A statement ending in \"\u2713 confirmed\" was checked "
            "by a person against the recording at that time. A statement ending in \"" +
            std::string(unverifiedMarker) + "\" was not checked: present it as unverified.");
    }
    // Tested after trimming, so notes that come out blank add no section.
    if (const std::string notes = annotatedNotes(meeting.enhancedNotes, claims); !notes.empty()) {
        sections.push_back("## Enhanced notes (AI-generated)\n\n" + notes);
    }
    // Built from the claims rather than the notes, so each entry repeats a statement with the same
    // mark. Claims of other kinds are skipped.
    std::vector<std::string> statements;
    for (const IndexedClaim& claim : claims) {
        if (claim.kind == IndexedClaim::Kind::action) {
            statements.push_back("- [ ] " + MarkdownText::line(claim.text) + mark(claim));
        } else if (claim.kind == IndexedClaim::Kind::decision) {
            statements.push_back("- Decision: " + MarkdownText::line(claim.text) + mark(claim));
        }
    }
    if (!statements.empty()) {
        sections.push_back("## Decisions and action items\n\n" + joined(statements, "\n"));
    }
    if (const std::string_view rough = AssistantText::trimmed(meeting.roughNotes); !rough.empty()) {
        sections.push_back("## My notes (typed by the person)\n\n" + MarkdownText::block(rough, "> "));
    }
    // Unanswered questions are dropped. Every answer is labelled unverified, since no claim state
    // exists for it here.
    std::vector<std::string> answered;
    for (const LibraryMeeting::Question& question : meeting.questions) {
        if (!question.answer.empty()) {
            answered.push_back("**Q:** " + MarkdownText::line(question.question) + "\n\n**A (AI answer, " +
                               std::string(unverifiedMarker) + "):**\n" + MarkdownText::block(question.answer, "> "));
        }
    }
    if (!answered.empty()) {
        sections.push_back("## Questions and answers\n\n" + joined(answered, "\n\n"));
    }
    if (!meeting.attachments.empty()) {
        sections.push_back("## Meeting materials\n\n" + materials(meeting, includeAttachmentText));
    }
    // Timed passages win over the plain transcript, which is used only when there are none. With
    // the transcript switched off, the pointer appears only if passages exist, as the tools it
    // names work on those.
    if (includeTranscript && !meeting.passages.empty()) {
        std::vector<std::string> lines;
        for (const LibraryMeeting::Passage& passage : meeting.orderedPassages()) {
            lines.push_back(fmt::format("- [{}] {}: {} (passage_id {})",
                                        AudioTimeText::clock(meeting.meetingSeconds(passage), /*hours=*/true),
                                        MarkdownText::line(speakerLabel(passage, speakers)),
                                        MarkdownText::line(passage.text), passage.id.text()));
        }
        sections.push_back("## Transcript (speech recognition, timestamps in meeting time)\n\n" + joined(lines, "\n"));
    } else if (includeTranscript && !meeting.transcript.empty()) {
        sections.push_back("## Transcript\n\n" + MarkdownText::block(meeting.transcript, "> "));
    } else if (!includeTranscript && !meeting.passages.empty()) {
        sections.push_back(
            fmt::format("_Transcript not included: {} passages. Call get_meeting with "
                        "include_transcript=true, or get_passage for one passage._",
                        meeting.passages.size()));
    }
    return joined(sections, "\n\n") + "\n";
}

}  // namespace nolt::MeetingMarkdown
