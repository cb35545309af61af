/*
 * Chooses between three sources of transcript text and, for the labelled one, builds it line by
 * line. The early returns run from the strongest source down: edits win over everything, and the
 * generated text serves when there are no segments or no name worth announcing. Past them, one
 * ordered list of segments feeds both the roster and the printed lines.
 */
#include "core/speakers/SpeakerTranscript.h"

#include "core/text/AudioTimeText.h"
#include "core/model/Meeting.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingClock.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>

namespace nolt::SpeakerTranscript {

namespace {

constexpr std::string_view kPreambleStart = "SPEAKER NAMES (set by the person for this meeting; ";
constexpr std::string_view kPreambleEnd =
    "). A line's label says who spoke it; \"Speaker uncertain\" means nobody is sure. A label alone never makes "
    "someone the owner of a task: name an owner only when the spoken words or rough notes state it.";

}  // namespace

std::optional<std::string> distinctName(const UUID& passageID, const SpeakerRoster& roster) {
    return roster.distinctName(passageID);
}

std::string writerTranscript(const Meeting& meeting, std::optional<std::string_view> yourName) {
    if (meeting.transcriptEdits) {
        return *meeting.transcriptEdits;
    }
    if (meeting.transcriptSegments.empty()) {
        return meeting.generatedTranscript;
    }
    const std::vector<TranscriptSegment> ordered = TranscriptTimeline::orderedSegments(meeting);
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, yourName, ordered);
    const std::vector<SpeakerRoster::Speaker> named = roster.namedSpeakers();
    const bool alone = roster.speakers().size() < 2;
    // The user's own name does not count while the roster has fewer than two speakers. If only the
    // user is named and is alone, the generated transcript is returned; with a second speaker,
    // even an unnamed one, the labelled form is used.
    const bool anyCounts = std::any_of(
        named.begin(), named.end(), [&](const SpeakerRoster::Speaker& speaker) { return !(speaker.isYou && alone); });
    if (!anyCounts) {
        return meeting.generatedTranscript;
    }

    std::string text(kPreambleStart);
    // The names land inside the parenthesis that the start text opens and the end text closes, for
    // example "; Dana, Lee). A line's label".
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += named[i].name;
    }
    text += kPreambleEnd;
    text += "\n\n";

    const MeetingClock meetingClock(meeting);
    bool first = true;
    for (const TranscriptSegment& segment : ordered) {
        const std::string_view spoken = Whitespace::trimmed(segment.text);
        // Skipped before the separator is written, so a blank passage leaves no empty line.
        if (spoken.empty()) {
            continue;
        }
        const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(segment.id);
        // The break goes before each line except the first, so the text ends without one.
        if (!first) {
            text += '\n';
        }
        first = false;
        text += '[';
        text += AudioTimeText::clock(meetingClock.seconds(segment), /*hours=*/true);
        text += ' ';
        text += attribution ? attribution->label() : SpeakerRoster::uncertainLabel;
        text += "] ";
        text += spoken;
    }
    return text;
}

}  // namespace nolt::SpeakerTranscript
