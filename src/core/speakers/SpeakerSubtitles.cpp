/*
 * Connects the generic subtitle writer to the speaker roster: each export builds the meeting's
 * roster once, wraps it in a lookup from segment id to name, and hands that lookup to
 * TranscriptSubtitles together with the meeting.
 */
#include "core/speakers/SpeakerSubtitles.h"

#include "core/model/Meeting.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt::SpeakerSubtitles {

namespace {

// The distinct names of the meeting's roster for `yourName`, held by the function.
TranscriptSubtitles::SpeakerName rosterNames(const Meeting& meeting, std::optional<std::string_view> yourName) {
    // The lambda owns the roster through its capture, so the lookup stays usable after this
    // function returns and no roster is rebuilt per segment.
    return [roster = MeetingSpeakers::speakerRoster(meeting, yourName)](const UUID& segmentID) {
        return roster.distinctName(segmentID);
    };
}

}  // namespace

std::vector<TranscriptSubtitles::Cue> cues(const Meeting& meeting, std::optional<std::string_view> yourName) {
    return TranscriptSubtitles::cues(meeting, rosterNames(meeting, yourName));
}

[[nodiscard]] std::expected<std::string, TranscriptSubtitles::ExportError> srt(
    const Meeting& meeting, std::optional<std::string_view> yourName) {
    return TranscriptSubtitles::srt(meeting, rosterNames(meeting, yourName));
}

[[nodiscard]] std::expected<std::string, TranscriptSubtitles::ExportError> vtt(
    const Meeting& meeting, std::optional<std::string_view> yourName) {
    return TranscriptSubtitles::vtt(meeting, rosterNames(meeting, yourName));
}

}  // namespace nolt::SpeakerSubtitles
