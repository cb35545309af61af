// The benchmarks' statement verifier: every "- " line of a meeting's notes is one statement, in
// order, its kind cycling through the three. The benchmarks measure the index and the tools
// built on it, not note parsing. Safe from any thread.
#pragma once

#include "core/index/ClaimVerifier.h"
#include "core/storage/LibraryMeeting.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace nolt::bench {

class NoteLineVerifier final : public ClaimVerifier {
public:
    std::vector<IndexedClaim> claims(const LibraryMeeting& meeting) const override {
        std::vector<IndexedClaim> claims;
        const std::string& notes = meeting.enhancedNotes;
        std::size_t start = 0;
        while (start < notes.size()) {
            const std::size_t end = std::min(notes.find('\n', start), notes.size());
            const std::string_view line(notes.data() + start, end - start);
            if (line.starts_with("- ")) {
                IndexedClaim claim;
                claim.order = static_cast<int>(claims.size());
                claim.claimKey = fmt::format("k{}", claim.order);
                claim.kind = static_cast<IndexedClaim::Kind>(claim.order % 3);
                claim.text = std::string(line.substr(2));
                claims.push_back(std::move(claim));
            }
            start = end + 1;
        }
        return claims;
    }
};

}  // namespace nolt::bench
