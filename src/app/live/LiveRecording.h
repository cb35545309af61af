// The live side of a recording: from its start, once the capture runs, a new live transcript
// session (in the meeting's language and capture mode) and speaker guesses that follow it, fed
// by an audio tap on the capture; at its stop the tap goes and both end, the transcript by its
// session number, so that a late stop never ends the next recording's session. While it runs
// the live panel pins moments, and a change of the meeting's capture mode switches both
// controllers. Where this machine has no live recognizer, a recording starts nothing live.
//
// Threads: the main loop's, except that the tap runs on the capture's queue and only hands each
// buffer to the routers. The controllers must outlive the service; destroying it destroys a
// transcript stop still running without resuming it.
#pragma once

#include <string>

#include "app/capture/AudioCapture.h"
#include "app/live/LiveSpeakerGuesses.h"
#include "app/live/LiveTranscriptRow.h"
#include "app/live/LiveTranscription.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/UUID.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

class LiveRecording {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        LiveTranscription& transcript;
        LiveSpeakerGuesses& speakers;
    };

    explicit LiveRecording(Services services) : services_(services), tasks_(services_.loop) {}

    // The recording of `meetingID` runs `capture`; `locale` is its live transcript's language.
    void start(AudioCapture& capture, const UUID& meetingID, std::string locale);
    // The recording's capture has stopped.
    void stop(AudioCapture& capture);
    void setRecordingPaused(bool paused) { services_.speakers.setRecordingPaused(paused); }
    // The recording's meeting now records in `mode`.
    void changeCaptureMode(MeetingCaptureMode mode, const UUID& meetingID);
    // Keeps the moment of a live row on the meeting; nothing before the first session.
    void pinMoment(const LiveTranscriptRow& row, const UUID& meetingID);

private:
    // The live speaker source of a capture mode: the microphone only for otherDevice.
    AudioArtifact::Source speakerSource(const UUID& meetingID) const;

    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
