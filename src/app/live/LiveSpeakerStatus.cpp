/*
 * Maps a phase to fixed wording by its kind; the full text of a pause is the one taken from the
 * phase itself.
 */
#include "app/live/LiveSpeakerStatus.h"

namespace nolt::LiveSpeakerStatus {

using Kind = LiveSpeakerController::Phase::Kind;

std::string text(const LiveSpeakerController::Phase& phase) {
    // Without a default case the compiler can warn here when a kind is added; the return below
    // covers values outside the enumeration.
    switch (phase.kind) {
        case Kind::off: return "Off — saves processing power";
        case Kind::waiting: return "Ready for the next recording";
        case Kind::preparing: return "Preparing live speaker guesses…";
        case Kind::live: return "Probable voices · up to 4 · a few seconds behind";
        case Kind::paused: return phase.reason;
    }
    return {};
}

std::string compactText(const LiveSpeakerController::Phase& phase) {
    switch (phase.kind) {
        case Kind::waiting: return "Next recording";
        case Kind::live: return "≤4 voices · beta";
        case Kind::off:
        case Kind::preparing:
        case Kind::paused: return {};
    }
    return {};
}

}  // namespace nolt::LiveSpeakerStatus
