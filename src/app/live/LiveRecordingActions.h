// What the live transcript panel changes beyond the live controllers, for the meeting it shows:
// keeping a live row's moment, the meeting's capture mode (this computer or another device)
// and whether that mode becomes the remembered recording choice. The panel's face asks it; the
// app model answers it, since the recording and the remembered choice are its own.
//
// Threads: main thread.
#pragma once

#include "app/live/LiveTranscriptRow.h"
#include "core/base/UUID.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

class LiveRecordingActions {
public:
    virtual ~LiveRecordingActions() = default;

    // Keeps the moment of a live row on the meeting being recorded, as a moment marker.
    virtual void pinLiveMoment(const LiveTranscriptRow& row, const UUID& meetingID) = 0;
    virtual void changeLiveCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) = 0;
    virtual void changeRememberRecordingChoice(bool remember, const UUID& meetingID) = 0;
};

}  // namespace nolt
