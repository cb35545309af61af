// Listening to what was saved: the audio behind one transcript passage, or one whole saved
// recording (every part of its group, in order). Before anything plays, the meeting, the
// passage and every file must still be as the view showed them; otherwise the one alert says
// what is missing, and the player keeps what it was doing. Nothing here changes a meeting.
//
// Threads: main thread only; the file checks are quick metadata reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/base/AlertSink.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/playback/SavedRecordingGroup.h"
#include "app/store/MeetingStore.h"
#include "core/files/FileSystem.h"

namespace nolt {

class SavedAudioActions {
public:
    static constexpr std::string_view passageUnavailable =
        "This saved passage is no longer available. The transcript and notes are kept. Restore its recording or "
        "open the meeting to review the current text.";
    static constexpr std::string_view recordingUnavailable =
        "This saved recording is missing, empty or removed. The transcript and notes are kept. Restore the audio "
        "before replaying or transcribing it.";
    static constexpr std::string_view partsUnavailable =
        "One or more parts of this recording are unavailable. The transcript and notes are kept. Restore the "
        "missing audio before playing the complete recording.";

    struct Services {
        const MeetingStore& store;
        FileSystem& files;
        SavedAudioPlayback& playback;
        SavedRecordingGroups groups;
        // Shows the model's one alert.
        AlertSink& alert;
    };

    explicit SavedAudioActions(Services services) : services_(std::move(services)) {}

    // Plays `passage` of the meeting with `meetingID`, as the view showed it.
    void play(const TranscriptSegment& passage, const UUID& meetingID);
    // Plays a passage that is no transcript passage (a window around a moment) of the meeting.
    void playWindow(const TranscriptSegment& window, const UUID& meetingID);
    // Plays the whole recording that `artifactID` belongs to, from its first part.
    void playRecording(const UUID& artifactID, const UUID& meetingID);

    // The passage playing, and the whole recording playing (its first part).
    std::optional<UUID> playbackSegmentID() const;
    std::optional<UUID> playbackArtifactID() const;

    // "Weekly sync · Microphone · part 2", or the meeting's title and the file's label, as
    // SavedAudioSource::titled puts them.
    static std::string passageTitle(const AudioArtifact& file, const Meeting& meeting);
    // "Microphone", "System audio", "Imported audio", else the text with each word capitalised.
    static std::string sourceName(const AudioArtifact::Source& source);

private:
    void playPassage(const TranscriptSegment& passage, const Meeting& meeting);

    Services services_;
};

}  // namespace nolt
