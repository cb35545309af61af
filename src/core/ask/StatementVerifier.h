// The statements the library index stores for a meeting, as ClaimVerification decides them.
// Hand one to the index (or its handle) so that indexed statements carry their verification
// states. Stateless: one instance may serve every index and thread.
#pragma once

#include "core/index/ClaimVerifier.h"

namespace nolt {

class StatementVerifier final : public ClaimVerifier {
public:
    std::vector<IndexedClaim> claims(const LibraryMeeting& meeting) const override;
};

}  // namespace nolt
