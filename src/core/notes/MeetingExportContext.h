// What both meeting exports read of one meeting, made once per export call: the statements
// of the AI notes, their confirming passages, the passages in meeting order and the speakers.
// Internal to MeetingExport; read-only after construction.
#pragma once

#include "core/model/EvidenceClaim.h"
#include "core/notes/MeetingExport.h"
#include "core/notes/NoteDocument.h"

#include <map>
#include <string>
#include <vector>

namespace nolt {

class MeetingExportContext {
public:
    using Document = MeetingExportDocument;

    MeetingExportContext(const Meeting& meeting, const MeetingExport::Options& options,
                         const MeetingExport::SpeakerRoster& roster);

    const Meeting& meeting() const { return meeting_; }
    const MeetingExport::Options& options() const { return options_; }
    const std::vector<EvidenceClaim>& claims() const { return notes_.claims(); }
    const std::map<std::string, TranscriptSegment>& confirmed() const { return confirmed_; }
    const TranscriptSegment* confirmingPassage(const EvidenceClaim& claim) const;

    // The AI notes as export blocks, each statement followed by its mark.
    std::vector<Document::Block> annotatedNotes() const;
    // The italic mark after a statement: flagged, " ✓ confirmed <clock> (<speaker>)" or
    // unverified.
    Document::Run marker(const EvidenceClaim& claim) const;
    // The quoted passages, then the edited or generated transcript text; empty when none.
    std::vector<Document::Block> transcriptBlocks() const;
    // Date, duration and named speakers joined by " · ".
    std::string subtitle() const;
    // The passage's speaker's name, or its side's name with " · speaker uncertain" added.
    std::string speakerLabel(const TranscriptSegment& passage) const;
    // The passage's start on the meeting clock, as a clock text.
    std::string clockText(const TranscriptSegment& passage) const;

private:
    std::vector<Document::Run> runs(const NoteDocument::Block& block) const;

    const Meeting& meeting_;
    MeetingExport::Options options_;
    NoteDocument notes_;
    std::map<std::string, TranscriptSegment> confirmed_;
    std::vector<TranscriptSegment> ordered_;
    MeetingExport::Speakers speakers_;
};

}  // namespace nolt
