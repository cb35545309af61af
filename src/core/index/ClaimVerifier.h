// Where the index gets a meeting's statements from: the statements of its AI notes in note
// order, each with its kind, its verification state and, when confirmed, the confirming
// passage and that passage's place on the meeting clock. Statement parsing and verification
// belong to the note documents and ask subsystems; the index only stores what a verifier
// gives it, so it takes one through this interface.
//
// Implementations are called from whichever thread synchronises an index (during a rebuild,
// the thread that reads the meetings ahead of the writing), one call at a time per index; they
// must not keep state between calls that changes their answers.
#pragma once

#include "core/index/VerificationState.h"
#include "core/storage/LibraryMeeting.h"
#include "core/model/EvidenceClaim.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct IndexedClaim {
    // Stored as "decision", "action", "note".
    using Kind = EvidenceClaim::Kind;
    // Stored as "confirmed", "unverified", "flagged_not_supported".
    using State = VerificationState;

    std::string claimKey;
    Kind kind = Kind::note;
    std::string text;
    State state = State::unverified;
    // The confirming passage and its meeting-clock seconds, for a confirmed statement.
    std::optional<LibraryMeeting::Passage> passage;
    std::optional<double> passageMeetingSeconds;
    // The statement's position in the notes, from 0.
    int order = 0;
    // Unverified, but an assistant filed a confirmation that still holds.
    bool confirmedByAssistant = false;

    static std::string_view kindText(Kind kind);
    static std::string_view stateText(State state);
    static std::optional<Kind> kindFromText(std::string_view text);
    static std::optional<State> stateFromText(std::string_view text);

    bool operator==(const IndexedClaim&) const = default;
};

class ClaimVerifier {
public:
    virtual ~ClaimVerifier() = default;
    // The meeting's statements in note order, `order` equal to the position. Never fails.
    // Passages are looked up by the meeting's evidence links only: the meeting may hold just
    // those passages (LibraryMeeting::outlineOf), as the index gives a held meeting.
    virtual std::vector<IndexedClaim> claims(const LibraryMeeting& meeting) const = 0;
};

}  // namespace nolt
