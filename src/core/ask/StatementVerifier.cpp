/*
 * Turns the statements ClaimVerification returns for a meeting into the index's own records, in
 * the same order and deciding nothing itself; the braces fill IndexedClaim by position, so its
 * member order matters here.
 */
#include "core/ask/StatementVerifier.h"

#include "core/ask/ClaimVerification.h"

namespace nolt {

std::vector<IndexedClaim> StatementVerifier::claims(const LibraryMeeting& meeting) const {
    std::vector<IndexedClaim> indexed;
    for (VerifiedClaim& verified : ClaimVerification::claims(meeting)) {
        indexed.push_back({std::move(verified.claim.key), verified.claim.kind, std::move(verified.claim.text),
                           verified.state, std::move(verified.passage), verified.passageMeetingSeconds, verified.order,
                           verified.confirmedByAssistant});
    }
    return indexed;
}

}  // namespace nolt
