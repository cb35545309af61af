/*
 * Passes each call to one of three shared objects and holds no playback state itself. Playing and
 * the playing passage go through the saved-audio actions, saved-audio checks, played passages and
 * confirmations through the evidence actions, and forgetting and observing go straight to the
 * player.
 */
#include "app/detail/LibraryNoteActions.h"

namespace nolt {

bool LibraryNoteActions::hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const {
    return evidence_.hasSavedAudio(passage, meeting);
}

void LibraryNoteActions::play(const TranscriptSegment& passage, const UUID& meetingID) {
    audio_.play(passage, meetingID);
}

std::set<UUID> LibraryNoteActions::playedPassages(const UUID& meetingID) const {
    return evidence_.playedEvidenceIDs(meetingID);
}

std::optional<UUID> LibraryNoteActions::playingPassage() const { return audio_.playbackSegmentID(); }

void LibraryNoteActions::forgetPlayedPassages() { player_.forgetPlayedPassages(); }

// What plays, whether it plays, and the passages heard to their end.
Subscription LibraryNoteActions::observePlayback(std::function<void()> onChange) {
    // The changed context is dropped, so `onChange` must read the new state itself, for example
    // through playingPassage() and playedPassages().
    return player_.contextChanges.observe([onChange = std::move(onChange)](const auto&) { onChange(); });
}

bool LibraryNoteActions::confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) {
    return evidence_.confirm(claimKey, segmentID, meetingID);
}

void LibraryNoteActions::remove(std::string_view claimKey, const UUID& meetingID) {
    evidence_.remove(claimKey, meetingID);
}

void LibraryNoteActions::exportClip(const TranscriptSegment& passage, const Meeting& meeting, double padding) {
    evidence_.exportClip(passage, meeting, padding);
}

}  // namespace nolt
