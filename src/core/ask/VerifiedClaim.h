// One statement of a meeting's AI notes with its verification state: the statement as parsed
// (text unchanged, a not-supported marker included), whether a person confirmed it, marked it
// not supported or left it unverified, and for a confirmed one the confirming passage and its
// start on the meeting clock. `order` is its position among the notes' statements, from 0.
// A plain value: any thread.
#pragma once

#include "core/index/VerificationState.h"
#include "core/storage/LibraryMeeting.h"
#include "core/model/EvidenceClaim.h"

#include <optional>

namespace nolt {

struct VerifiedClaim {
    EvidenceClaim claim;
    VerificationState state = VerificationState::unverified;
    std::optional<LibraryMeeting::Passage> passage;  // confirmed only
    std::optional<double> passageMeetingSeconds;     // confirmed only
    int order = 0;

    bool operator==(const VerifiedClaim&) const = default;
};

}  // namespace nolt
