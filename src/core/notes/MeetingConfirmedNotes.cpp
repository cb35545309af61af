// The confirmed-notes export: the statements a person checked against the recording, each
// with its passage and clip, then the ones nobody checked.
#include "core/notes/MeetingExport.h"

#include "core/notes/MeetingExportContext.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/notes/NoteText.h"

namespace nolt::MeetingExport {

namespace {

using Document = MeetingExportDocument;

// Builds the export document by sorting the claims into confirmed and remaining, then writing one
// block list with a heading for each group. MeetingExportContext supplies the claims, the
// confirming passages, and the clock and speaker texts. The small helpers here shape the
// paragraphs and the kind label that opens each statement. The counts of the two groups end up in
// the subtitle.
Document::Paragraph plainParagraph(std::string text) { return {{{std::move(text)}}}; }
Document::Paragraph italicParagraph(std::string text) { return {{{std::move(text), false, true}}}; }
Document::Run kindWord(const EvidenceClaim& claim) {
    return {std::string(EvidenceClaim::title(claim.kind)) + ": ", true};
}

}  // namespace

MeetingExportDocument confirmedNotes(const Meeting& meeting, const Options& options,
                                     const std::map<std::string, std::string>& clips, const SpeakerRoster& roster) {
    const MeetingExportContext context(meeting, options, roster);
    // Both lists hold pointers, not copies, so the claims must stay in place until the blocks are
    // built.
    std::vector<const EvidenceClaim*> confirmed;
    std::vector<const EvidenceClaim*> remaining;
    for (const EvidenceClaim& claim : context.claims()) {
        // A flagged claim stays under "Not verified" even when it has a confirming passage. Each
        // claim lands in exactly one list, and both keep the order of the claims.
        const bool checked = context.confirmingPassage(claim) && !NoteDocument::isFlagged(claim);
        (checked ? confirmed : remaining).push_back(&claim);
    }

    std::vector<Document::Block> blocks;
    blocks.push_back(italicParagraph(
        "Each statement under Confirmed was checked by a person against the recording at the time shown; the "
        "passage it was checked against follows it, and its audio clip is listed when one was saved beside this "
        "document."));
    blocks.push_back(Document::Heading{1, "Confirmed"});
    for (const EvidenceClaim* claim : confirmed) {
        // Dereferenced without a check because only claims with a confirming passage entered
        // `confirmed`.
        const TranscriptSegment& passage = *context.confirmingPassage(*claim);
        const std::string clock = context.clockText(passage);
        blocks.push_back(
            Document::Bullet{{kindWord(*claim), {claim->text}, {" \u2713 confirmed " + clock, false, true}}, 0});
        blocks.push_back(
            Document::Quote{clock, context.speakerLabel(passage), NoteText::withLineFeedsAsSpaces(passage.text)});
        // Clips are looked up by claim key; a statement without an entry simply gets no clip line.
        if (const auto clip = clips.find(claim->key); clip != clips.end()) {
            blocks.push_back(italicParagraph("Clip: " + clip->second));
        }
    }
    if (confirmed.empty()) {
        blocks.push_back(plainParagraph("No statement has been confirmed yet."));
    }

    blocks.push_back(Document::Heading{1, "Not verified"});
    if (remaining.empty()) {
        blocks.push_back(plainParagraph("Every statement in the notes was confirmed."));
    } else {
        blocks.push_back(italicParagraph(
            "Nolt's AI wrote these statements and nobody has checked them against the recording. They have no clip."));
        for (const EvidenceClaim* claim : remaining) {
            const bool flagged = NoteDocument::isFlagged(*claim);
            // Cuts the flag off the front by its length, which relies on isFlagged holding only
            // for texts that begin with it. The flag is shown as a mark behind the text instead.
            std::vector<Document::Run> runs{
                kindWord(*claim), {flagged ? claim->text.substr(NoteDocument::unsupportedFlag.size()) : claim->text}};
            // Appended rather than built with operator+, which g++ 12 at -O3 mistakes for an
            // overlapping copy (-Wrestrict).
            std::string mark(" ");
            // The flag takes precedence: a flagged statement does not show the assistant's mark,
            // even if an assistant confirmed it.
            if (flagged) {
                mark += flaggedMarker;
            } else if (NoteEvidence::confirmedByAssistant(*claim, meeting)) {
                mark += NoteEvidence::assistantMark;
            }
            // The mark starts as a single space, so a longer one means that a marker was added.
            // Plain unchecked statements get no extra run.
            if (mark.size() > 1) {
                runs.push_back({std::move(mark), false, true});
            }
            blocks.push_back(Document::Bullet{std::move(runs), 0});
        }
    }

    std::string subtitle = options.dateText;
    for (const std::string& part : {"Confirmed by a person: " + std::to_string(confirmed.size()),
                                    "Not verified: " + std::to_string(remaining.size())}) {
        // The separator is left out while the subtitle is empty, so a missing date leaves no
        // leading dot. With the date "3 May", 2 confirmed and 1 remaining, it reads "3 May ·
        // Confirmed by a person: 2 · Not verified: 1".
        subtitle += (subtitle.empty() ? "" : " \u00B7 ") + part;
    }
    return {meeting.title, std::move(subtitle), std::move(blocks)};
}

}  // namespace nolt::MeetingExport
