// The first run's events and the one pure function that turns a record and an event into the
// next record: the welcome screen's three ways on, the setup flow's Back, Continue, Skip and
// Finish, a demo meeting installed or reopened (which ends the welcome screen and starts the
// tour at its first card), a deleted meeting (forgotten as a demo), the tour's cards and a
// restart. The caller passes the current time; fields no row names pass through unchanged.
//
// Pure: any thread.
#pragma once

#include <optional>

#include "app/onboarding/OnboardingState.h"

namespace nolt::OnboardingFlow {

struct Event {
    enum class Kind {
        demoCreated,
        meetingDeleted,
        setUpRecording,
        next,
        back,
        skip,
        finishSetup,
        tourNext,
        tourBack,
        endTour,
        restart
    };
    Kind kind;
    // The demo meeting created, or the meeting deleted.
    std::optional<UUID> meetingID;

    static Event demoCreated(const UUID& id) { return {Kind::demoCreated, id}; }
    static Event meetingDeleted(const UUID& id) { return {Kind::meetingDeleted, id}; }
    bool operator==(const Event&) const = default;
};

OnboardingState reduce(OnboardingState state, const Event& event, Timestamp now);

}  // namespace nolt::OnboardingFlow
