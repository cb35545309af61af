/*
 * Applies the transcript column's edits through the store's modify call, so the changes are made
 * on the store's meeting and not on a copy held by the caller. Transcript text makes a round trip:
 * it is read with the sides' names and written back under track labels, both using the same list
 * of sides. Typing is saved coalesced, while the single-step edits are saved at once. Text that
 * depends on the meeting's present state is worked out before the change is handed over.
 */
#include "app/detail/TranscriptEdits.h"

#include <algorithm>

#include "core/speakers/MeetingSpeakers.h"
#include "core/transcript/TranscriptLineHeads.h"
#include "core/text/AudioTimeText.h"
#include "app/detail/PassageRow.h"
#include "core/transcript/MeetingPassages.h"

namespace nolt::TranscriptEdits {

namespace {
constexpr MeetingStore::SaveTiming now = MeetingStore::SaveTiming::immediate;

// The view borrows the characters of `name`, so that string must outlive each use of the view. A
// missing name stays missing and does not become an empty one.
std::optional<std::string_view> viewOf(const std::optional<std::string>& name) {
    return name ? std::optional<std::string_view>(*name) : std::nullopt;
}

// Reading and writing both go through here, so a name shown at the head of a line is matched
// against the same sides when the text is stored.
std::vector<TranscriptLineHeads::Side> sidesOf(const MeetingStore& store, const Meeting& meeting) {
    return MeetingSpeakers::sides(meeting, viewOf(store.settings().get().synced.yourName));
}
}  // namespace

void setCaptureMode(MeetingStore& store, const UUID& meetingID, MeetingCaptureMode mode) {
    store.modify(
        meetingID, [&](Meeting& meeting) { meeting.captureMode = mode; }, now);
}

std::string transcript(const MeetingStore& store, const UUID& meetingID) {
    const Meeting* meeting = store.meeting(meetingID);
    return meeting ? TranscriptLineHeads::named(meeting->transcript(), sidesOf(store, *meeting)) : std::string();
}

void setTranscript(MeetingStore& store, const UUID& meetingID, std::string_view text) {
    const Meeting* meeting = store.meeting(meetingID);
    if (!meeting) return;
    std::string stored = TranscriptLineHeads::labelled(text, sidesOf(store, *meeting));
    // Compared in the stored form, after labelling, since the typed text carries names that the
    // stored text does not. Equal text returns before any save is requested.
    if (meeting->transcript() == stored) return;
    store.modify(
        meetingID, [&](Meeting& current) { current.setTranscript(std::move(stored)); },
        MeetingStore::SaveTiming::coalesced);
}

// The time is called `at` here because a parameter named `now` would hide the save timing used as
// the last argument.
void useSpelling(MeetingStore& store, const UUID& meetingID, const MeetingTermSuggestion& suggestion, Timestamp at) {
    store.modify(
        meetingID,
        [&](Meeting& meeting) {
            // Looked up inside the change, so the text is checked on the same copy that is about
            // to be altered. A passage that no longer exists is handled like an edited one.
            const auto passage =
                std::ranges::find(meeting.transcriptSegments, suggestion.segmentID, &TranscriptSegment::id);
            // A passage edited since the suggestion was made keeps its text.
            if (passage == meeting.transcriptSegments.end() || passage->text != suggestion.originalText) return;
            MeetingPassages::acceptPassageText(meeting, suggestion.proposedText, suggestion.segmentID,
                                               PassageRow::spellingEngine, at);
        },
        now);
}

// Takes the speaker's name from the roster by passage id and falls back to the name of the track
// when the roster has none.
std::string quote(const Meeting& meeting, const TranscriptHit& hit, const std::optional<std::string>& yourName) {
    const std::optional<std::string_view> you = viewOf(yourName);
    // An uncertain passage is quoted under its side's name, as the detail shows that side.
    const std::string label = MeetingSpeakers::speakerRoster(meeting, you)
                                  .name(hit.id())
                                  .value_or(MeetingSpeakers::trackName(meeting, hit.segment().source, you));
    return "> [" + label + " " + AudioTimeText::clock(hit.meetingSeconds) + "] " + hit.segment().text;
}

bool addPassage(MeetingStore& store, const UUID& meetingID, const TranscriptHit& hit,
                const std::optional<std::string>& yourName) {
    const Meeting* meeting = store.meeting(meetingID);
    if (!meeting) return false;
    // The quote is a string of its own, so the change below needs neither `hit` nor `meeting`.
    const std::string added = quote(*meeting, hit, yourName);
    // Taken before the change, which may let go of the meeting the hit points into.
    const UUID pinned = hit.id();
    store.modify(
        meetingID,
        [&](Meeting& current) {
            // The gap goes in only between existing notes and the quote: empty notes begin
            // directly with "> [".
            if (!current.roughNotes.empty()) current.roughNotes += "\n\n";
            current.roughNotes += added;
            current.pinnedSegmentIDs.push_back(pinned);
        },
        now);
    return true;
}

}  // namespace nolt::TranscriptEdits
