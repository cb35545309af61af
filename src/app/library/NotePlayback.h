// The saved audio the library window's enhanced notes need: besides playing a passage, the
// passages played to their end from their current files, the one playing, forgetting the
// played ones when another meeting is shown, and word of every change of what plays. The
// library window asks it; the meeting detail's parts answer it (LibraryNoteActions).
//
// Threads: main thread.
#pragma once

#include <functional>
#include <optional>
#include <set>

#include "app/base/Subscription.h"
#include "app/people/PassagePlayer.h"

namespace nolt {

class NotePlayback : public PassagePlayer {
public:
    virtual std::set<UUID> playedPassages(const UUID& meetingID) const = 0;
    virtual std::optional<UUID> playingPassage() const = 0;
    virtual void forgetPlayedPassages() = 0;
    // `onChange` runs on every change of what plays, whether it plays, and the passages heard
    // to their end, until the subscription goes.
    virtual Subscription observePlayback(std::function<void()> onChange) = 0;
};

}  // namespace nolt
