/*
 * Computes the next onboarding record on a copy of the current one, so the caller can compare the
 * two to see whether anything changed. The setup moves next and back do nothing outside the setup
 * stage, and skip does nothing once the stage is done, so a late button press leaves the record
 * equal.
 */
#include "app/onboarding/OnboardingFlow.h"

#include <algorithm>

namespace nolt::OnboardingFlow {

namespace {

using Stage = OnboardingState::Stage;

OnboardingState finished(OnboardingState state, Timestamp now) {
    state.stage = Stage::done;
    state.setupCompletedAt = now;
    return state;
}

}  // namespace

OnboardingState reduce(OnboardingState state, const Event& event, Timestamp now) {
    switch (event.kind) {
        case Event::Kind::demoCreated:
            // Reopening a demo sends its id again; the search keeps each id in the list once, at
            // its first position.
            if (event.meetingID &&
                std::ranges::find(state.demoMeetingIDs, *event.meetingID) == state.demoMeetingIDs.end()) {
                state.demoMeetingIDs.push_back(*event.meetingID);
            }
            if (state.stage == Stage::welcome) state.stage = Stage::done;
            state.tourStep = 0;
            return state;
        case Event::Kind::meetingDeleted:
            if (event.meetingID) std::erase(state.demoMeetingIDs, *event.meetingID);
            return state;
        case Event::Kind::setUpRecording:
            // Must be read before stage is overwritten below; back uses it to decide whether the
            // first step leads to the welcome screen.
            state.setupStartedFromWelcome = state.stage == Stage::welcome;
            state.stage = Stage::setup;
            state.setupStep = SetupStep::microphone;
            return state;
        case Event::Kind::next:
            if (state.stage != Stage::setup) return state;
            if (const std::optional<SetupStep> next = nextStep(state.setupStep)) {
                state.setupStep = *next;
                return state;
            }
            // transcription has no next step, so Continue there completes the setup.
            return finished(std::move(state), now);
        case Event::Kind::back:
            if (state.stage != Stage::setup) return state;
            if (const std::optional<SetupStep> previous = previousStep(state.setupStep)) {
                state.setupStep = *previous;
            } else if (state.setupStartedFromWelcome) {
                state.stage = Stage::welcome;
            }
            return state;
        case Event::Kind::skip:
            // Keeps skippedAt from being stamped after the first run is already over.
            if (state.stage == Stage::done) return state;
            state.stage = Stage::done;
            state.skippedAt = now;
            return state;
        case Event::Kind::finishSetup: return finished(std::move(state), now);
        case Event::Kind::tourNext:
            if (state.tourStep) {
                // Step 2 moves to 3; from step 3 the sum is 4, so the tour ends instead.
                state.tourStep =
                    *state.tourStep + 1 <= 3 ? std::optional<std::int64_t>(*state.tourStep + 1) : std::nullopt;
            }
            return state;
        case Event::Kind::tourBack:
            // Step 0 stays at 0: going back doesn't end the tour.
            if (state.tourStep) state.tourStep = std::max<std::int64_t>(*state.tourStep - 1, 0);
            return state;
        case Event::Kind::endTour: state.tourStep.reset(); return state;
        case Event::Kind::restart:
            // The demo ids and both timestamps are kept, so installed demos are still recognised
            // after a restart.
            state.stage = Stage::welcome;
            state.setupStep = SetupStep::microphone;
            state.setupStartedFromWelcome = false;
            state.tourStep.reset();
            return state;
    }
    return state;
}

}  // namespace nolt::OnboardingFlow
