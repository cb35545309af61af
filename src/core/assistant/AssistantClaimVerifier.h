// The statements of a stored meeting as nolt-mcp's index and tools see them: those of its AI
// notes (NoteDocument) in note order, flagged when a person marked them as not supported, and
// confirmed when a live evidence link of a person joins them to a passage whose recording is
// listed. A link filed at an assistant's request is not a person's check and confirms nothing.
// Stateless; any thread.
#pragma once

#include "core/index/ClaimVerifier.h"

namespace nolt {

class AssistantClaimVerifier final : public ClaimVerifier {
public:
    std::vector<IndexedClaim> claims(const LibraryMeeting& meeting) const override;
};

}  // namespace nolt
