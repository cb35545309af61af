/*
 * Fills one block list from top to bottom, so the call order in `notes` is the section order of
 * the exported document. A single MeetingExportContext is built first and read by the statement,
 * question and transcript sections, while the add functions append to the shared list and write
 * their heading only when there is something below it. `confirmedSegments` feeds that context from
 * its constructor, and `paragraphs` serves both the person's notes here and the transcript text in
 * the context.
 */
#include "core/notes/MeetingExport.h"

#include "core/notes/MeetingExportContext.h"
#include "core/notes/NoteEvidence.h"
#include "core/notes/NoteText.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt::MeetingExport {

namespace {

using Document = MeetingExportDocument;

// The nested braces are the paragraph, its run list and one run; the flags are bold off, italic
// on.
Document::Paragraph italicParagraph(std::string text) { return {{{std::move(text), false, true}}}; }

void append(std::vector<Document::Block>& blocks, std::vector<Document::Block> more) {
    std::ranges::move(more, std::back_inserter(blocks));
}

void addUnverifiedNote(const MeetingExportContext& context, std::vector<Document::Block>& blocks) {
    // A statement counts when its key has no entry in confirmed(). With five statements, two of
    // them having an entry, the note opens with "3 unverified statements"; a count of one drops
    // the "s", and zero writes no note.
    const auto count = std::ranges::count_if(
        context.claims(), [&](const EvidenceClaim& claim) { return !context.confirmed().contains(claim.key); });
    if (count == 0) {
        return;
    }
    blocks.push_back(italicParagraph(
        std::to_string(count) + " unverified statement" + (count == 1 ? "" : "s") +
        ". Nolt generated these notes. Statements marked \u26A0\uFE0E unverified have not been checked against the "
        "recording. A check mark (\u2713) means a person linked the statement to a source passage."));
}

void addDecisionsAndActions(const MeetingExportContext& context, std::vector<Document::Block>& blocks) {
    bool headed = false;
    for (const EvidenceClaim& claim : context.claims()) {
        if (claim.kind == EvidenceClaim::Kind::note) {
            continue;
        }
        // The heading waits for the first statement that is not a plain note, so a meeting with
        // nothing but notes gets no empty section.
        if (!headed) {
            blocks.push_back(Document::Heading{1, "Decisions and action items"});
            headed = true;
        }
        // Plain notes were skipped above, so whatever is not an action gets the "Decision: " lead.
        // The mark that follows brings its own leading space.
        const std::string lead = claim.kind == EvidenceClaim::Kind::action ? "\u2610 " : "Decision: ";
        blocks.push_back(Document::Bullet{{{lead + claim.text}, context.marker(claim)}, 0});
    }
}

void addQuestions(const MeetingExportContext& context, std::vector<Document::Block>& blocks) {
    const Meeting& meeting = context.meeting();
    if (meeting.questions.empty()) {
        return;
    }
    blocks.push_back(Document::Heading{1, "Questions and answers"});
    blocks.push_back(italicParagraph(
        "AI answers are suggestions and are marked \u26A0\uFE0E unverified. Check the numbered sources."));
    for (const MeetingQuestion& question : meeting.questions) {
        blocks.push_back(Document::Heading{2, NoteText::withLineFeedsAsSpaces(question.question)});
        blocks.push_back(Document::Paragraph{
            {{std::string(Whitespace::trimmed(question.answer))}, {" " + std::string(unverifiedMarker), false, true}}});
        // Numbering restarts at 1 for each question, because the counter lives inside the question
        // loop.
        int number = 0;
        for (const MeetingAnswerSource& source : question.sources) {
            std::string excerpt = NoteText::withLineFeedsAsSpaces(source.excerpt);
            // A source without a segment, or whose segment the meeting no longer holds, is still
            // listed, just without a clock time.
            if (source.segmentID) {
                const auto passage =
                    std::ranges::find(meeting.transcriptSegments, *source.segmentID, &TranscriptSegment::id);
                if (passage != meeting.transcriptSegments.end()) {
                    excerpt += " \u00B7 " + context.clockText(*passage);
                }
            }
            blocks.push_back(Document::Bullet{
                {{std::to_string(++number) + ". " + source.title + ": ", true}, {std::move(excerpt)}}, 0});
        }
    }
}

void addAttachments(const Meeting& meeting, std::vector<Document::Block>& blocks) {
    if (meeting.attachments.empty()) {
        return;
    }
    blocks.push_back(Document::Heading{1, "Attachments"});
    for (const MeetingAttachment& attachment : meeting.attachments) {
        blocks.push_back(Document::Bullet{{{attachment.displayName}}, 0});
        if (attachment.caption && !attachment.caption->empty()) {
            blocks.push_back(Document::Paragraph{{{*attachment.caption}}});
        }
    }
}

}  // namespace

std::map<std::string, TranscriptSegment> confirmedSegments(const Meeting& meeting) {
    std::map<std::string, TranscriptSegment> confirmed;
    // The links are walked from last to first and the first usable one per key is kept, so the
    // latest link wins. An unusable link leaves no entry, which lets an earlier one step in: with
    // links to passages A, B and C for one key, and C's recording gone from the meeting, B
    // confirms the statement.
    const std::vector<EvidenceLink> links = NoteEvidence::liveLinks(meeting);
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        if (confirmed.contains(link->claimKey)) {
            continue;
        }
        const auto passage = std::ranges::find(meeting.transcriptSegments, link->segmentID, &TranscriptSegment::id);
        if (passage == meeting.transcriptSegments.end()) {
            continue;
        }
        // The recording only has to be listed; its removed state is not looked at. The passage is
        // copied, so the result does not point into the meeting.
        if (std::ranges::find(meeting.audio, passage->audioArtifactID, &AudioArtifact::id) != meeting.audio.end()) {
            confirmed.emplace(link->claimKey, *passage);
        }
    }
    return confirmed;
}

std::vector<MeetingExportDocument::Block> paragraphs(std::string_view text) {
    std::vector<MeetingExportDocument::Block> blocks;
    // Without a further gap, `find` gives npos, which is cut to the text's size, and the step of 2
    // then ends the loop. For "a\n\nb" (size 4) the gap is at 1, the next start is 3, the gap
    // becomes 4 and the start 6 stops it. Extra line feeds between paragraphs are trimmed off the
    // next piece or leave an empty one, which is dropped.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t gap = std::min(text.find("\n\n", start), text.size());
        const std::string_view piece = Whitespace::trimmed(text.substr(start, gap - start));
        if (!piece.empty()) {
            blocks.push_back(Document::Paragraph{{{NoteText::withLineFeedsAsSpaces(piece)}}});
        }
        start = gap + 2;
    }
    return blocks;
}

MeetingExportDocument notes(const Meeting& meeting, const Options& options, const SpeakerRoster& roster) {
    const MeetingExportContext context(meeting, options, roster);
    std::vector<Document::Block> blocks;
    addUnverifiedNote(context, blocks);
    if (!Whitespace::isBlank(meeting.enhancedNotes)) {
        blocks.push_back(Document::Heading{1, "Enhanced notes"});
        append(blocks, context.annotatedNotes());
    }
    addDecisionsAndActions(context, blocks);
    if (!Whitespace::isBlank(meeting.roughNotes)) {
        blocks.push_back(Document::Heading{1, "My notes"});
        append(blocks, paragraphs(Whitespace::trimmed(meeting.roughNotes)));
    }
    addQuestions(context, blocks);
    if (options.includeTranscript) {
        // The blocks are fetched before the heading is written, because only they tell whether
        // there is anything to show.
        std::vector<Document::Block> transcript = context.transcriptBlocks();
        if (!transcript.empty()) {
            blocks.push_back(Document::Heading{1, "Transcript"});
            append(blocks, std::move(transcript));
        }
    }
    addAttachments(meeting, blocks);
    return {meeting.title, context.subtitle(), std::move(blocks)};
}

}  // namespace nolt::MeetingExport
