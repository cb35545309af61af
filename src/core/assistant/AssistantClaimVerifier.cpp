/*
 * Turns each statement of a meeting's AI notes into an indexed claim and settles its state in one
 * pass. The flag is tested first, so evidence links are searched just for statements that are not
 * flagged. The first link that qualifies supplies the passage and its time, and ends the search.
 */
#include "core/assistant/AssistantClaimVerifier.h"

#include "core/notes/NoteDocument.h"

#include <algorithm>

namespace nolt {

std::vector<IndexedClaim> AssistantClaimVerifier::claims(const LibraryMeeting& meeting) const {
    const NoteDocument notes(meeting.enhancedNotes);
    std::vector<IndexedClaim> claims;
    for (const EvidenceClaim& claim : notes.claims()) {
        // The order is the number of claims stored so far: 0 for the first, 2 for the third.
        IndexedClaim indexed{.claimKey = claim.key, .kind = claim.kind, .text = claim.text,
                             .order = static_cast<int>(claims.size())};
        if (NoteDocument::isFlagged(claim)) {
            indexed.state = IndexedClaim::State::flaggedNotSupported;
        } else {
            for (const LibraryMeeting::EvidenceLink& link : meeting.evidenceLinks) {
                if (link.claimKey != claim.key || link.orphanedAt || link.byAssistant) {
                    continue;
                }
                const LibraryMeeting::Passage* passage = meeting.passage(link.segmentID);
                const bool listed = passage && std::any_of(meeting.audio.begin(), meeting.audio.end(),
                                                           [&](const LibraryMeeting::Audio& audio) {
                                                               return audio.id == passage->audioArtifactID;
                                                           });
                // A null passage is never listed, so the copy below is valid. An entry with
                // removedAt set still counts, as only IDs are compared.
                if (listed) {
                    indexed.state = IndexedClaim::State::confirmed;
                    indexed.passage = *passage;
                    indexed.passageMeetingSeconds = meeting.meetingSeconds(*passage);
                    break;
                }
            }
        }
        claims.push_back(std::move(indexed));
    }
    return claims;
}

}  // namespace nolt
