/*
 * Builds the sentence the person reads from the kind of failure, the isolated file name and, for a
 * WAVE file, the format phrase.
 */
#include "segments/ImportError.h"

#include "core/text/OutsideText.h"

namespace nolt {

std::string ImportError::message() const {
    // The file's name is the person's or a recorder's, isolated as every sentence shows one.
    const std::string shown = OutsideText::isolated(name);
    switch (kind) {
        case Kind::unreadable:
            return "Nolt can't read the audio in " + shown + ". Convert it to M4A or MP3 and import it again.";
        case Kind::unreadableWave:
            // detail must be a noun phrase without a full stop, since it follows "it is" and the
            // sentence ends after it.
            return "Nolt can't decode " + shown + ": it is " + detail +
                   ". Convert it to a standard PCM WAV, M4A or MP3 (for example with the recorder's software, "
                   "Audacity or ffmpeg), then import it again.";
        case Kind::noAudio: return shown + " has no audio track, so there is nothing to transcribe.";
        case Kind::meetingMissing: return "That meeting no longer exists.";
        case Kind::meetingRecording: return "Stop recording before adding another recording to this meeting.";
    }
    // Each enumerator returns above; this only covers a value outside the enum.
    return {};
}

}  // namespace nolt
