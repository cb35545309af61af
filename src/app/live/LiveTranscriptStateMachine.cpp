/*
 * Turns each event into a new phase and an action for the caller to carry out; it starts and stops
 * nothing itself. An event that does not fit the current phase leaves the machine as it was and
 * returns none, so a second finished, for one, has no effect. The caller reports progress back as
 * ready, finished or failed.
 */
#include "app/live/LiveTranscriptStateMachine.h"

namespace nolt {

LiveTranscriptStateMachine::Action LiveTranscriptStateMachine::handle(const Event& event) {
    using Phase = LiveTranscriptPhase::Kind;
    using E = Event::Kind;
    const Phase before = phase.kind;
    const bool running = before == Phase::starting || before == Phase::live;
    switch (event.kind) {
        case E::start:
            if (before != Phase::off && before != Phase::stopped) return Action::none;
            phase = LiveTranscriptPhase::of(Phase::starting);
            retriesUsed = 0;
            return Action::start;
        case E::resume:
            if (before != Phase::paused) return Action::none;
            phase = LiveTranscriptPhase::of(Phase::starting);
            retriesUsed = 0;
            return Action::start;
        case E::ready:
            if (before != Phase::starting) return Action::none;
            phase = LiveTranscriptPhase::of(Phase::live);
            return Action::none;
        case E::stop:
            // Nothing is running in these phases, so the machine goes straight to stopped without
            // waiting for a finished event.
            if (before == Phase::off || before == Phase::paused) {
                phase = LiveTranscriptPhase::of(Phase::stopped);
                return Action::none;
            }
            if (!running) return Action::none;
            phase = LiveTranscriptPhase::of(Phase::stopping);
            return Action::finish;
        case E::finished:
            if (before != Phase::stopping) return Action::none;
            phase = LiveTranscriptPhase::of(Phase::stopped);
            return Action::none;
        case E::failed:
            if (before == Phase::stopping) {
                phase = LiveTranscriptPhase::of(Phase::stopped);
                return Action::pause;
            }
            if (!running) return Action::none;
            // The first failure that is not final takes retriesUsed from 0 to 1 and restarts. A
            // second one pauses, even if ready came in between, because only start and resume set
            // the count back.
            if (!event.reason.isFinal() && retriesUsed <= 0) {
                phase = LiveTranscriptPhase::of(Phase::starting);
                ++retriesUsed;
                return Action::restart;
            }
            phase = LiveTranscriptPhase::paused(event.reason);
            return Action::pause;
    }
    return Action::none;
}

}  // namespace nolt
