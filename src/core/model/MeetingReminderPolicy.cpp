/*
 * Runs three tests in turn and offers the stop only when all pass.
 */
#include "core/model/MeetingReminderPolicy.h"

namespace nolt::MeetingReminderPolicy {

bool shouldOfferStop(const MeetingEndCandidate& candidate, Timestamp at) {
    if (!(at >= candidate.scheduledEnd + endGrace)) {
        return false;
    }
    if (!(at - candidate.recordingStarted >= endGrace)) {
        return false;
    }
    // With nothing heard, the age test above already guarantees enough quiet, since 300 exceeds
    // 120.
    const Timestamp quietSince = candidate.lastAudibleAt.value_or(candidate.recordingStarted);
    return at - quietSince >= quietPeriod;
}

}  // namespace nolt::MeetingReminderPolicy
