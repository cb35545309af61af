// The library window's enhanced notes over the detail pane's own operations: its passages play
// on the app's one saved-audio player, and its statements are confirmed, un-confirmed and
// exported through the same evidence actions as the pane's, so both agree on what was played.
//
// Threads: the main thread. The actions and the player must outlive it.
#pragma once

#include "app/library/NoteEvidence.h"
#include "app/library/NotePlayback.h"
#include "app/playback/SavedAudioActions.h"
#include "app/review/EvidenceActions.h"

namespace nolt {

class LibraryNoteActions final : public NotePlayback, public NoteEvidence {
public:
    LibraryNoteActions(SavedAudioActions& audio, EvidenceActions& evidence, SavedAudioPlayback& player)
        : audio_(audio), evidence_(evidence), player_(player) {}

    bool hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const override;
    void play(const TranscriptSegment& passage, const UUID& meetingID) override;
    std::set<UUID> playedPassages(const UUID& meetingID) const override;
    std::optional<UUID> playingPassage() const override;
    void forgetPlayedPassages() override;
    Subscription observePlayback(std::function<void()> onChange) override;

    bool confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) override;
    void remove(std::string_view claimKey, const UUID& meetingID) override;
    void exportClip(const TranscriptSegment& passage, const Meeting& meeting, double padding) override;

private:
    SavedAudioActions& audio_;
    EvidenceActions& evidence_;
    SavedAudioPlayback& player_;
};

}  // namespace nolt
