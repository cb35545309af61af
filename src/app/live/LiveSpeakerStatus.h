// What the live speaker controls say about the guesses' phase: the sentence of the full form
// (the Recording settings tab) and the short word of the compact one (the live transcript
// panel). Pure functions; any thread.
#pragma once

#include <string>

#include "app/live/LiveSpeakerController.h"

namespace nolt::LiveSpeakerStatus {

// "Off — saves processing power", "Ready for the next recording", …, a pause's reason.
std::string text(const LiveSpeakerController::Phase& phase);
// "Next recording", "≤4 voices · beta"; empty where the compact form shows no text (off, and
// preparing and paused, which show a spinner and a menu instead).
std::string compactText(const LiveSpeakerController::Phase& phase);

}  // namespace nolt::LiveSpeakerStatus
