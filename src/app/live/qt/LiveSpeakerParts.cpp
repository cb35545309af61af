/*
 * Builds the facade, asking once, at construction, whether the transcript makes an engine for
 * "auto".
 */
#include "app/live/qt/LiveSpeakerParts.h"

#include "app/live/LiveTranscription.h"
#include "app/live/qt/LiveSpeakerControlsFacade.h"

namespace nolt {

LiveSpeakerParts::LiveSpeakerParts(Needs needs)
    : facade_(std::make_unique<LiveSpeakerControlsFacade>(needs.speakers, needs.transcript.makesEngine("auto"))) {}

// Defined where the facade's type is complete, as unique_ptr needs to delete it.
LiveSpeakerParts::~LiveSpeakerParts() = default;

}  // namespace nolt
