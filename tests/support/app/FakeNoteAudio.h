// The library window's saved audio and evidence without a player: nothing is saved or played,
// no statement can be confirmed, and the calls are counted. Main thread, as the window.
#pragma once

#include <vector>

#include "app/library/DeletedMeetingListener.h"
#include "app/library/NoteEvidence.h"
#include "app/library/NotePlayback.h"

namespace nolt {

class FakeNotePlayback final : public NotePlayback {
public:
    int forgotten = 0;

    bool hasSavedAudio(const TranscriptSegment&, const Meeting&) const override { return false; }
    void play(const TranscriptSegment&, const UUID&) override {}
    std::set<UUID> playedPassages(const UUID&) const override { return {}; }
    std::optional<UUID> playingPassage() const override { return std::nullopt; }
    void forgetPlayedPassages() override { ++forgotten; }
    Subscription observePlayback(std::function<void()>) override { return {}; }
};

class FakeNoteEvidence final : public NoteEvidence {
public:
    bool confirm(std::string_view, const UUID&, const UUID&) override { return false; }
    void remove(std::string_view, const UUID&) override {}
    void exportClip(const TranscriptSegment&, const Meeting&, double) override {}
};

class RecordedDeletions final : public DeletedMeetingListener {
public:
    std::vector<UUID> deleted;

    void meetingDeleted(const UUID& meetingID) override { deleted.push_back(meetingID); }
};

}  // namespace nolt
