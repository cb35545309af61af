// Whether an attachment's audio moment can be played in its meeting now: a finite, non-negative
// time inside the known length of the first recording with that id, which must not be
// removed. A moment that is not available stays stored as it is. Pure: any thread.
#pragma once

#include "core/model/Meeting.h"
#include "core/model/AttachmentAudioMoment.h"

namespace nolt {

bool isAvailable(const AttachmentAudioMoment& moment, const Meeting& meeting);

}  // namespace nolt
