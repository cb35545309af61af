// An answer's saved audio without a player: no passage is saved, none plays, and a change of
// what plays is never told. Main thread, as the ask window.
#pragma once

#include "app/ask/AnswerPlayback.h"

namespace nolt {

class FakeAnswerPlayback final : public AnswerPlayback {
public:
    bool hasSavedAudio(const TranscriptSegment&, const Meeting&) const override { return false; }
    void play(const TranscriptSegment&, const UUID&) override {}
    std::optional<UUID> playingPassage() const override { return std::nullopt; }
    Subscription observePlayback(std::function<void()>) override { return {}; }
};

}  // namespace nolt
