/*
 * Runs each edit as a compare, change and save sequence. edit() checks the caller's snapshot
 * against the stored meeting, lets apply() change a copy with the help of the roster, and has
 * save() write the result; undo() makes the same check against the edit's after state and saves
 * its before state. Both refuse in the same order: busy, missing, then changed. A caller takes a
 * snapshot first, passes it to edit(), and keeps the returned change for undo().
 */
#include "app/speakers/SpeakerReviewEditing.h"

#include <algorithm>

#include "app/speakers/SpeakerRosterActions.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerRosterEdit.h"

namespace nolt {

namespace {

using namespace SpeakerReviewActions;
using Speaker = SpeakerRoster::Speaker;

// The view points into `text` and must not outlive it.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// Every identifier of a non-empty set is a stored passage.
bool passagesExist(const std::set<UUID>& passages, const Meeting& meeting) {
    // Needed because all_of is true for an empty set: without this line an edit of no passages
    // would pass as valid.
    if (passages.empty()) return false;
    std::set<UUID> stored;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) stored.insert(segment.id);
    return std::ranges::all_of(passages, [&](const UUID& id) { return stored.contains(id); });
}

// Applies the action to the copy; false when its operands do not hold.
bool apply(const SpeakerReviewAction& action, Meeting& meeting, const SpeakerRoster& roster, Timestamp now) {
    // Finds a speaker by roster key; a null result makes the branches below refuse the edit.
    const auto speaker = [&](const std::string& id) { return roster.speaker(id); };
    // Each branch checks its operands before it touches the meeting, so a refused action leaves
    // the copy as it was.
    return std::visit(
        [&](const auto& edit) -> bool {
            using Edit = std::decay_t<decltype(edit)>;
            if constexpr (std::is_same_v<Edit, SetCaptureMode>) {
                meeting.captureMode = edit.mode;
                return true;
            } else if constexpr (std::is_same_v<Edit, Rename>) {
                const std::optional<std::string> name = MeetingSpeaker::cleaned(edit.name);
                const Speaker* found = speaker(edit.speakerID);
                // A name that cleaning leaves with nothing is refused like an unknown speaker, and
                // both reach the caller as `invalid`.
                if (!name || !found) return false;
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    SpeakerRosterEdit::rename(*found, *name, people, assignments);
                });
                return true;
            } else if constexpr (std::is_same_v<Edit, Assign>) {
                const Speaker* found = speaker(edit.speakerID);
                if (!passagesExist(edit.passages, meeting) || !found) return false;
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    SpeakerRosterEdit::assign(edit.passages, *found, now, people, assignments);
                });
                return true;
            } else if constexpr (std::is_same_v<Edit, AssignToName>) {
                const std::optional<std::string> name = MeetingSpeaker::cleaned(edit.name);
                if (!passagesExist(edit.passages, meeting) || !name) return false;
                // A typed name that already belongs to a roster speaker sends the passages to that
                // speaker; a new one is made only when the lookup finds none.
                const Speaker* named = SpeakerRosterActions::named(roster, *name);
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    if (named) {
                        SpeakerRosterEdit::assign(edit.passages, *named, now, people, assignments);
                    } else {
                        SpeakerRosterEdit::assignToNewSpeaker(edit.passages, *name, now, people, assignments);
                    }
                });
                return true;
            } else if constexpr (std::is_same_v<Edit, Merge>) {
                const Speaker* source = speaker(edit.sourceID);
                const Speaker* target = speaker(edit.targetID);
                // Merging a speaker into itself is refused, even though both lookups would
                // succeed.
                if (edit.sourceID == edit.targetID || !source || !target) return false;
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    SpeakerRosterEdit::merge(*source, *target, people, assignments);
                });
                return true;
            } else if constexpr (std::is_same_v<Edit, SeparateVoices>) {
                const Speaker* found = speaker(edit.speakerID);
                // Separating needs a speaker with a stored person and at least two voices; with
                // one voice there is nothing to split, and the edit is refused.
                if (!found || !found->personID || found->voices.size() < 2) return false;
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    SpeakerRosterEdit::separateVoices(*found, people, assignments);
                });
                return true;
            } else {
                // Handles ClearAssignments, the one alternative left. An alternative added to the
                // variant falls in here too unless it gets its own branch above.
                if (!passagesExist(edit.passages, meeting)) return false;
                MeetingSpeakers::editSpeakers(meeting, [&](auto& people, auto& assignments) {
                    SpeakerRosterEdit::clearAssignments(edit.passages, people, assignments);
                });
                return true;
            }
        },
        action);
}

}  // namespace

// Either source alone blocks. observeBlockers() has to watch the same two, or the window would
// miss a change in the answer.
bool SpeakerReviewEditing::blocked() const {
    return model_.activity().speakerWorkBusy() || store_.libraryOperation().get();
}

void SpeakerReviewEditing::observeBlockers(Subscriptions& into, const std::function<void()>& changed) const {
    model_.observeActivity(into, changed);
    into += store_.libraryOperation().observe(changed);
}

std::optional<SpeakerReviewSnapshot> SpeakerReviewEditing::snapshot(const UUID& meetingID) const {
    const Meeting* meeting = store_.meeting(meetingID);
    return meeting ? std::optional(SpeakerReviewSnapshot::of(*meeting, yourName())) : std::nullopt;
}

void SpeakerReviewEditing::save(const UUID& meetingID, MeetingCaptureMode mode, std::vector<MeetingSpeaker> people,
                                std::vector<SpeakerAssignment> assignments) {
    // Fields outside these three keep their stored values, which is why the whole copy is not
    // written back.
    store_.modify(
        meetingID,
        [&](Meeting& meeting) {
            // The vectors are moved out of the parameters, so this callback can fill a meeting
            // only once.
            meeting.captureMode = mode;
            meeting.speakers = std::move(people);
            meeting.speakerAssignments = std::move(assignments);
        },
        MeetingStore::SaveTiming::immediate);
}

std::expected<std::optional<SpeakerReviewChange>, SpeakerReviewError> SpeakerReviewEditing::edit(
    const SpeakerReviewAction& action, const SpeakerReviewSnapshot& expected) {
    if (blocked()) return std::unexpected(SpeakerReviewError::busy);
    const Meeting* stored = store_.meeting(expected.meetingID);
    if (!stored) return std::unexpected(SpeakerReviewError::missing);
    // The snapshot also holds the person's own name, so changing that name in the settings after
    // the window was drawn refuses the edit too.
    if (SpeakerReviewSnapshot::of(*stored, yourName()) != expected) return std::unexpected(SpeakerReviewError::changed);
    // Built from the stored meeting before the copy changes, so the action's keys are looked up
    // among the speakers the caller saw.
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(*stored, view(yourName()));
    Meeting copy = *stored;
    if (!apply(action, copy, roster, clock_.now())) return std::unexpected(SpeakerReviewError::invalid);
    SpeakerReviewSnapshot after = SpeakerReviewSnapshot::of(copy, yourName());
    // Setting the capture mode the meeting already has ends here: the action is valid, but the
    // snapshots are equal, so there is nothing to save or undo.
    if (after == expected) return std::optional<SpeakerReviewChange>();
    // `after` has to be taken before this line, which moves the speakers and assignments out of
    // the copy.
    save(expected.meetingID, copy.captureMode, std::move(copy.speakers), std::move(copy.speakerAssignments));
    return SpeakerReviewChange{.before = expected, .after = std::move(after)};
}

std::expected<void, SpeakerReviewError> SpeakerReviewEditing::undo(const SpeakerReviewChange& change) {
    if (blocked()) return std::unexpected(SpeakerReviewError::busy);
    const Meeting* stored = store_.meeting(change.after.meetingID);
    if (!stored) return std::unexpected(SpeakerReviewError::missing);
    if (SpeakerReviewSnapshot::of(*stored, yourName()) != change.after)
        return std::unexpected(SpeakerReviewError::changed);
    // Restoring three fields is enough: the comparison above has shown that the rest of the
    // snapshot still matches.
    save(change.after.meetingID, change.before.captureMode, change.before.people, change.before.assignments);
    return {};
}

}  // namespace nolt
