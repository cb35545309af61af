/*
 * Ties one recording to its two live consumers, the transcript and the speaker guesses. Both begin
 * before the audio tap is set, and the tap is cleared before either is stopped, so buffers arrive
 * while the controllers have a session to put them in. The stored meeting decides the capture
 * mode, and with it the source the guesses follow.
 */
#include "app/live/LiveRecording.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/transcript/MeetingMoments.h"

namespace nolt {

AudioArtifact::Source LiveRecording::speakerSource(const UUID& meetingID) const {
    // In a call on another device only the microphone hears the others.
    const Meeting* meeting = services_.store.meeting(meetingID);
    // A meeting the store does not hold counts as system, which matches the thisComputer fallback
    // in start().
    return meeting && meeting->captureMode == MeetingCaptureMode::otherDevice ? AudioArtifact::Source::microphone
                                                                              : AudioArtifact::Source::system;
}

void LiveRecording::start(AudioCapture& capture, const UUID& meetingID, std::string locale) {
    LiveTranscription& transcript = services_.transcript;
    if (!transcript.makesEngine("auto")) return;
    const Timestamp sessionStartedAt = capture.snapshot().startedAt;
    const Meeting* meeting = services_.store.meeting(meetingID);
    transcript.begin(sessionStartedAt, std::move(locale),
                     meeting ? meeting->captureMode : MeetingCaptureMode::thisComputer);
    // The guesses observe this transcript's rows from here on, so its new session is begun first.
    services_.speakers.begin(speakerSource(meetingID), transcript);
    // Runs on the capture's queue for every buffer: it only hands the buffer on, transcript
    // first; a router that is gone is skipped.
    capture.setLiveAudioTap(
        [transcript = std::weak_ptr<LiveAudioReceiver>(transcript.router()),
         speakers = std::weak_ptr<LiveAudioReceiver>(services_.speakers.router())](
            const CaptureBuffer& buffer, const AudioArtifact::Source& source, double start, double duration) {
            // The lock keeps the router alive for this one call; the tap itself does not prolong
            // its life.
            if (const std::shared_ptr<LiveAudioReceiver> router = transcript.lock()) {
                router->receive(buffer, source, start, duration);
            }
            if (const std::shared_ptr<LiveAudioReceiver> router = speakers.lock()) {
                router->receive(buffer, source, start, duration);
            }
        });
}

void LiveRecording::stop(AudioCapture& capture) {
    capture.setLiveAudioTap({});
    services_.speakers.stop();
    // Taken now: a session begun meanwhile by the next recording is not stopped by this one.
    const std::int64_t session = services_.transcript.session();
    tasks_.spawn(services_.transcript.stop(session));
}

void LiveRecording::pinMoment(const LiveTranscriptRow& row, const UUID& meetingID) {
    const std::optional<Timestamp> sessionStartedAt = services_.transcript.sessionStartedAt();
    if (!sessionStartedAt || !services_.store.meeting(meetingID)) return;
    // Row times count from the session's start: a row that starts at 75 s is marked 75 s after it,
    // however much later the person pins it.
    const Timestamp moment = *sessionStartedAt + row.start;
    const std::optional<AudioArtifact::Source> source =
        row.kind == LiveTranscriptRow::Kind::passage ? row.source : std::nullopt;
    const Timestamp now = services_.loop.clock().now();
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { MeetingMoments::addMomentMarker(meeting, moment, source, now); },
        MeetingStore::SaveTiming::immediate);
}

void LiveRecording::changeCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) {
    services_.transcript.setCaptureMode(mode);
    // The source comes from the stored meeting and not from `mode`, so the store must already hold
    // the new mode when this is called.
    services_.speakers.switchSource(speakerSource(meetingID));
}

}  // namespace nolt
