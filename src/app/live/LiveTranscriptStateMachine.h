// The pure state machine of one source's live transcript: the phase and the automatic restarts
// spent since it was last started or resumed. One automatic restart per start; a missing model
// or an unsupported language pause at once; a failure while stopping ends the source. A plain
// value.
#pragma once

#include "app/live/LiveTranscriptPhase.h"

namespace nolt {

struct LiveTranscriptStateMachine {
    struct Event {
        enum class Kind { start, ready, resume, stop, finished, failed };
        Kind kind = Kind::start;
        LivePauseReason reason;  // for failed

        static Event of(Kind kind) { return {kind, {}}; }
        static Event failed(LivePauseReason reason) { return {Kind::failed, std::move(reason)}; }
    };
    enum class Action { none, start, restart, pause, finish };

    LiveTranscriptPhase phase;
    int retriesUsed = 0;

    // Moves the machine; what the caller carries out.
    Action handle(const Event& event);

    bool operator==(const LiveTranscriptStateMachine&) const = default;
};

}  // namespace nolt
