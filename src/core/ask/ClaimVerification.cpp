/*
 * Joins the statements of a meeting's notes to the passages that confirm them. The evidence links
 * are first reduced to one passage per claim key, and the statements are then looked up by key, so
 * statements that share a key share the confirmation.
 */
#include "core/ask/ClaimVerification.h"

#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"

#include <unordered_map>
#include <unordered_set>

namespace nolt::ClaimVerification {

std::vector<VerifiedClaim> claims(const LibraryMeeting& meeting) {
    const NoteDocument document(meeting.enhancedNotes);
    std::vector<VerifiedClaim> verified;
    if (document.claims().empty()) {
        return verified;
    }
    std::unordered_set<UUID> recordings;
    for (const LibraryMeeting::Audio& recording : meeting.audio) {
        recordings.insert(recording.id);
    }
    // The latest qualifying link of each key, walking from the end.
    std::unordered_map<std::string, const LibraryMeeting::Passage*> confirming;
    // A link that fails a test leaves its key open, so an older link can still confirm: with links
    // to p1 and then p2 for one key, and the recording of p2 no longer listed, p1 is used.
    for (auto link = meeting.evidenceLinks.rbegin(); link != meeting.evidenceLinks.rend(); ++link) {
        if (link->orphanedAt || link->byAssistant || confirming.contains(link->claimKey)) {
            continue;
        }
        const LibraryMeeting::Passage* passage = meeting.passage(link->segmentID);
        if (passage != nullptr && recordings.contains(passage->audioArtifactID)) {
            confirming.emplace(link->claimKey, passage);
        }
    }
    for (const EvidenceClaim& claim : document.claims()) {
        // The last value is the statement's zero-based position, read before the push, so flagged
        // and unverified statements count too.
        VerifiedClaim entry{claim, VerificationState::unverified, std::nullopt, std::nullopt,
                            static_cast<int>(verified.size())};
        if (NoteDocument::isFlagged(claim)) {
            entry.state = VerificationState::flaggedNotSupported;
        } else if (const auto found = confirming.find(claim.key); found != confirming.end()) {
            entry.state = VerificationState::confirmed;
            entry.passage = *found->second;
            entry.passageMeetingSeconds = meeting.meetingSeconds(*found->second);
        }
        verified.push_back(std::move(entry));
    }
    return verified;
}

// The note documents already carry this text; this is its home for every reader.
std::string sourceLabel(std::string_view source) { return NoteEvidence::sourceLabel(source); }

}  // namespace nolt::ClaimVerification
