// The saved audio behind an answer's cited passages: besides playing a passage, the one playing
// and word of every change of what plays. The ask window asks it; the meeting detail's parts
// answer it (LibraryNoteActions), as they answer the library window's NotePlayback.
//
// Threads: main thread.
#pragma once

#include <functional>
#include <optional>

#include "app/base/Subscription.h"
#include "app/people/PassagePlayer.h"

namespace nolt {

class AnswerPlayback : public PassagePlayer {
public:
    virtual std::optional<UUID> playingPassage() const = 0;
    // `onChange` runs on every change of what plays, whether it plays, and the passages heard
    // to their end, until the subscription goes.
    virtual Subscription observePlayback(std::function<void()> onChange) = 0;
};

}  // namespace nolt
