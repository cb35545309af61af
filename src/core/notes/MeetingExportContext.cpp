/*
 * Gathers what the export reads of a meeting once, in the constructor, and then answers from those
 * members without changing them. Statement marks, quotes and source times share `clockText`, and
 * marks and quotes share `speakerLabel`, so a passage reads the same wherever it appears.
 * `annotatedNotes` walks the parsed notes and lets `runs` weave the text of a block with the
 * result of `marker`. `transcriptBlocks` and `subtitle` draw on the ordered passages and the
 * roster's answer instead.
 */
#include "core/notes/MeetingExportContext.h"

#include "core/text/AudioTimeText.h"
#include "core/notes/NoteEvidence.h"
#include "core/notes/NoteText.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>

namespace nolt {

namespace {

using Document = MeetingExportDocument;

Document::Run plain(std::string text) { return {std::move(text)}; }
Document::Run italic(std::string text) { return {std::move(text), false, true}; }

// The empty check must come first, as `front` on an empty view is undefined.
bool startsWithDigit(std::string_view marker) {
    return !marker.empty() && marker.front() >= '0' && marker.front() <= '9';
}

}  // namespace

// The meeting is held by reference and must outlive the context, whereas the options are copied.
// Members are initialised in the order the class declares them, so `ordered_` is ready when the
// body hands it to the roster.
MeetingExportContext::MeetingExportContext(const Meeting& meeting, const MeetingExport::Options& options,
                                           const MeetingExport::SpeakerRoster& roster)
    : meeting_(meeting), options_(options), notes_(meeting.enhancedNotes),
      confirmed_(MeetingExport::confirmedSegments(meeting)), ordered_(TranscriptTimeline::orderedSegments(meeting)) {
    // Calling an empty std::function throws, hence the test. Without a roster `speakers_` stays
    // empty and labels fall back to the capture source.
    if (roster) {
        speakers_ = roster(meeting, options.yourName, ordered_);
    }
}

// The pointer leads into `confirmed_` and is valid as long as the context; null means that no
// passage confirms the statement.
const TranscriptSegment* MeetingExportContext::confirmingPassage(const EvidenceClaim& claim) const {
    const auto found = confirmed_.find(claim.key);
    return found == confirmed_.end() ? nullptr : &found->second;
}

std::string MeetingExportContext::clockText(const TranscriptSegment& passage) const {
    return AudioTimeText::clock(TranscriptTimeline::meetingSeconds(passage, meeting_), /*hours=*/true);
}

std::string MeetingExportContext::speakerLabel(const TranscriptSegment& passage) const {
    // Uncertainty is tested before the names, so a passage found in both is labelled with its side
    // and not with a person.
    if (speakers_.uncertain.contains(passage.id)) {
        const auto side =
            std::ranges::find(speakers_.sides, passage.source.rawValue, &TranscriptLineHeads::Side::source);
        const std::string track =
            side == speakers_.sides.end() ? NoteEvidence::sourceLabel(passage.source.rawValue) : side->name;
        return track + " \u00B7 speaker uncertain";
    }
    const auto name = speakers_.names.find(passage.id);
    return name == speakers_.names.end() ? NoteEvidence::sourceLabel(passage.source.rawValue) : name->second;
}

// The first match decides: a flag outranks a confirming passage, and a passage outranks the
// assistant's confirmation. Each mark starts with a space because it is placed directly after the
// statement's text.
Document::Run MeetingExportContext::marker(const EvidenceClaim& claim) const {
    if (NoteDocument::isFlagged(claim)) {
        return italic(" " + std::string(MeetingExport::flaggedMarker));
    }
    if (const TranscriptSegment* passage = confirmingPassage(claim)) {
        return italic(" \u2713 confirmed " + clockText(*passage) + " (" + speakerLabel(*passage) + ")");
    }
    if (NoteEvidence::confirmedByAssistant(claim, meeting_)) {
        return italic(" " + std::string(NoteEvidence::assistantMark));
    }
    return italic(" " + std::string(MeetingExport::unverifiedMarker));
}

std::vector<Document::Run> MeetingExportContext::runs(const NoteDocument::Block& block) const {
    // Each statement's mark follows its sentence; text between sentences joins the run that
    // ends the next sentence. Offsets are the sentences' own bytes of the same text.
    std::vector<Document::Run> runs;
    const std::string_view text = block.text;
    std::size_t done = 0;
    for (const NoteDocument::Sentence& sentence : block.sentences) {
        // The end is clamped to the text so that `substr` stays in range. For "Hi. Go now." with
        // sentences ending at 3 and 11, the runs are "Hi.", its mark, " Go now." and its mark; the
        // blank between the sentences goes with the second.
        const std::size_t end = std::min(sentence.bytes.end, text.size());
        if (done < end) {
            runs.push_back(plain(std::string(text.substr(done, end - done))));
        }
        // A sentence whose index lies outside the statement list keeps its text but gets no mark.
        if (sentence.claimIndex < claims().size()) {
            runs.push_back(marker(claims()[sentence.claimIndex]));
        }
        // `done` never moves back, so overlapping sentences cannot write the same bytes twice.
        done = std::max(done, end);
    }
    if (done < text.size()) {
        runs.push_back(plain(std::string(text.substr(done))));
    }
    // Reached only when the text is empty and no mark was added; the block still gets one run.
    if (runs.empty()) {
        runs.push_back(plain(block.text));
    }
    return runs;
}

std::vector<Document::Block> MeetingExportContext::annotatedNotes() const {
    using Kind = NoteDocument::BlockKind;
    std::vector<Document::Block> blocks;
    for (const NoteDocument::Block& block : notes_.blocks()) {
        switch (block.kind) {
            // Headings move down one level, to sit below the "Enhanced notes" section, and stop at
            // 3: level 1 becomes 2, while levels 2 and 4 both become 3.
            case Kind::heading: blocks.push_back(Document::Heading{std::min(block.level + 1, 3), block.text}); break;
            case Kind::listItem: {
                std::vector<Document::Run> items = runs(block);
                // A marker such as "2." is kept as text in a run of its own at the front. Other
                // markers are dropped, since a Bullet block already stands for a list item.
                if (startsWithDigit(block.marker)) {
                    items.insert(items.begin(), plain(block.marker + " "));
                }
                blocks.push_back(Document::Bullet{std::move(items), block.indent});
                break;
            }
            case Kind::paragraph:
            case Kind::tableRow: blocks.push_back(Document::Paragraph{runs(block)}); break;
            case Kind::code: blocks.push_back(Document::Code{block.text}); break;
            case Kind::rule: blocks.push_back(Document::Rule{}); break;
            case Kind::aside: blocks.push_back(Document::Paragraph{{italic(block.text)}}); break;
        }
    }
    return blocks;
}

std::vector<Document::Block> MeetingExportContext::transcriptBlocks() const {
    std::vector<Document::Block> blocks;
    for (const TranscriptSegment& passage : ordered_) {
        const std::string_view trimmed = Whitespace::trimmed(passage.text);
        if (trimmed.empty()) {
            continue;
        }
        std::string text = NoteText::withLineFeedsAsSpaces(trimmed);
        const auto recording = std::ranges::find(meeting_.audio, passage.audioArtifactID, &AudioArtifact::id);
        // The passage is still exported when its recording was removed; only the remark is added.
        // A passage with no listed recording gets no remark.
        if (recording != meeting_.audio.end() && recording->isRemoved()) {
            text += " (audio removed)";
        }
        blocks.push_back(Document::Quote{clockText(passage), speakerLabel(passage), std::move(text)});
    }
    const std::string_view transcript = Whitespace::trimmed(meeting_.transcript());
    if (!transcript.empty()) {
        const bool quoted = !blocks.empty();
        // The running text is written when there are no quotes, or when edits exist beside them.
        // With quotes and no edits it is left out, and the "Edited transcript" heading appears
        // only when it has to be told apart from quotes above it.
        if (!quoted || meeting_.transcriptEdits) {
            if (quoted) {
                blocks.push_back(Document::Heading{2, "Edited transcript"});
            }
            const std::string shown = TranscriptLineHeads::named(transcript, speakers_.sides);
            std::ranges::move(MeetingExport::paragraphs(shown), std::back_inserter(blocks));
        }
    }
    return blocks;
}

std::string MeetingExportContext::subtitle() const {
    std::vector<std::string> parts{options_.dateText};
    // The duration needs both times and an end later than the start; otherwise the subtitle simply
    // lacks it.
    if (meeting_.startedAt && meeting_.endedAt && *meeting_.endedAt > *meeting_.startedAt) {
        parts.push_back(AudioTimeText::minutes(*meeting_.endedAt - *meeting_.startedAt));
    }
    std::string speakers;
    for (const MeetingExport::Speakers::Named& speaker : speakers_.named) {
        // People who were named but have no passage in this meeting are not listed.
        if (speaker.passageCount >= 1) {
            speakers += (speakers.empty() ? "" : ", ") + speaker.name;
        }
    }
    if (!speakers.empty()) {
        parts.push_back("Speakers: " + speakers);
    }
    std::string out;
    // Empty parts are skipped here, so a missing date leaves no separator at the front.
    for (const std::string& part : parts) {
        if (!part.empty()) {
            out += (out.empty() ? "" : " \u00B7 ") + part;
        }
    }
    return out;
}

}  // namespace nolt
