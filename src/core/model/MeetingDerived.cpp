// The meeting's derived values and template operations (Meeting.h).
#include "core/model/Meeting.h"

#include "core/text/Graphemes.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace nolt {

std::vector<AudioArtifact> Meeting::availableAudio() const {
    std::vector<AudioArtifact> available;
    for (const AudioArtifact& artifact : audio) {
        if (!artifact.isRemoved()) {
            available.push_back(artifact);
        }
    }
    return available;
}

// The stored note template counts only while it agrees with the preset: its base must equal the
// preset's raw text, or the unknown text when one is held, and the preset must not have been
// changed later. Null sends the callers below to the built-in preset.
const NoteTemplate* Meeting::activeNoteTemplate() const {
    if (!noteTemplate_) {
        return nullptr;
    }
    const std::string_view presetText = unknownTemplate_ ? std::string_view(*unknownTemplate_) : template_.rawValue();
    if (noteTemplate_->baseTemplateRawValue() != presetText) {
        return nullptr;
    }
    const auto presetStamp = fieldModifiedAt.find("template");
    const auto noteTemplateStamp = fieldModifiedAt.find("noteTemplate");
    // Only a strictly later preset stamp wins: 200 against 100 gives null, while equal stamps or a
    // missing one keep the note template.
    if (presetStamp != fieldModifiedAt.end() && noteTemplateStamp != fieldModifiedAt.end() &&
        presetStamp->second > noteTemplateStamp->second) {
        return nullptr;
    }
    return &*noteTemplate_;
}

std::string Meeting::chosenTemplateTitle() const {
    if (const NoteTemplate* active = activeNoteTemplate()) {
        return active->displayTitle();
    }
    return std::string(template_.title());
}

std::string Meeting::chosenTemplateOutline() const {
    if (const NoteTemplate* active = activeNoteTemplate()) {
        // The limit is applied on reading; the stored outline keeps its full length.
        return std::string(Graphemes::prefix(active->outline, NoteTemplate::maximumOutlineLength));
    }
    return std::string(template_.outline());
}

NoteWritingPlan Meeting::writingPlan() const {
    if (const NoteTemplate* active = activeNoteTemplate()) {
        return NoteWritingPlan(*active);
    }
    return NoteWritingPlan(template_);
}

// Clears every trace of an earlier note template, including one kept unreadable. Neither overload
// touches fieldModifiedAt, which activeNoteTemplate compares.
void Meeting::useTemplate(MeetingTemplate preset) {
    template_ = preset;
    unknownTemplate_.reset();
    noteTemplate_.reset();
    unreadableNoteTemplate_.reset();
}

void Meeting::useTemplate(const NoteTemplate& noteTemplate) {
    // The preset and its unknown text come from the note template's own base, because
    // activeNoteTemplate rejects a base that differs from them.
    template_ = noteTemplate.baseTemplate();
    unknownTemplate_ = noteTemplate.unknownBaseTemplate();
    noteTemplate_ = noteTemplate;
    unreadableNoteTemplate_.reset();
}

// A meeting without an end is measured up to `now`, and one without a start from its creation.
// From 1000 to 1090 gives 1.5; an end before the start gives 0.
double Meeting::durationMinutes(Timestamp now) const {
    const Timestamp end = endedAt.value_or(now);
    const Timestamp start = startedAt.value_or(createdAt);
    const double minutes = (end - start) / 60.0;
    return minutes >= 0 ? minutes : 0;
}

void Meeting::refreshEvidenceOrphans(const EvidenceClaimsFunction& claims, Timestamp at) {
    if (evidenceLinks.empty()) {
        return;
    }
    // Without a claims function this set stays empty, so every link is treated as having lost its
    // statement.
    std::unordered_set<std::string> statementKeys;
    if (claims) {
        for (EvidenceClaim& statement : claims(enhancedNotes)) {
            statementKeys.insert(std::move(statement.key));
        }
    }
    std::unordered_set<UUID> passages;
    for (const TranscriptSegment& segment : transcriptSegments) {
        passages.insert(segment.id);
    }
    // The latest revision of each passage decides whether one is at or after a confirmation.
    std::unordered_map<UUID, Timestamp> latestRevision;
    for (const PassageRevision& revision : passageRevisions) {
        auto [entry, inserted] = latestRevision.try_emplace(revision.segmentID, revision.changedAt);
        if (!inserted && revision.changedAt > entry->second) {
            entry->second = revision.changedAt;
        }
    }
    for (EvidenceLink& link : evidenceLinks) {
        if (!statementKeys.contains(link.claimKey)) {
            // An existing mark keeps its first time, so repeated refreshes do not move it.
            if (!link.orphanedAt) {
                link.orphanedAt = at;
            }
            continue;
        }
        const auto revised = latestRevision.find(link.segmentID);
        const bool revisedSince = revised != latestRevision.end() && revised->second >= link.confirmedAt;
        // Clearing needs the statement, the passage and no revision since confirmation; a revision
        // at the very moment of confirmation counts as since. When the passage is missing or
        // revised, the mark is left as it was, neither set nor cleared.
        if (passages.contains(link.segmentID) && !revisedSince) {
            link.orphanedAt.reset();
        }
    }
}

}  // namespace nolt
