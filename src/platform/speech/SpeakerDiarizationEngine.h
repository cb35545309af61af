// An offline speaker diarization engine: finds who spoke when in one recording's samples. The
// app reaches its engines only through this interface; tests use fakes.
//
// diarize() blocks while it works; one call at a time per engine object.
#pragma once

#include <span>
#include <stop_token>
#include <vector>

#include "platform/speech/SpeakerSegment.h"

namespace nolt {

class SpeakerDiarizationEngine {
public:
    virtual ~SpeakerDiarizationEngine() = default;

    // The voices' stretches of `samples` (mono, 16 kHz), in order of start. A requested stop
    // ends the work early with what was found so far discarded (an empty list).
    virtual std::vector<SpeakerSegment> diarize(std::span<const float> samples, std::stop_token stop) = 0;
};

}  // namespace nolt
