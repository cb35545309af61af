// Saved passages without a player: a passage counts as saved unless the test says otherwise,
// and every passage asked to play is kept, in order. Main thread, as the views it stands for.
#pragma once

#include <functional>
#include <vector>

#include "app/people/PassagePlayer.h"

namespace nolt {

class FakePassagePlayer final : public PassagePlayer {
public:
    // Whether a passage's recording counts as saved; unset: every one's.
    std::function<bool(const TranscriptSegment& passage, const Meeting& meeting)> saved;
    std::vector<TranscriptSegment> played;

    bool hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const override {
        return !saved || saved(passage, meeting);
    }
    void play(const TranscriptSegment& passage, const UUID&) override { played.push_back(passage); }

    // The texts of the passages played, in order.
    std::vector<std::string> playedTexts() const {
        std::vector<std::string> texts;
        for (const TranscriptSegment& passage : played) texts.push_back(passage.text);
        return texts;
    }
};

}  // namespace nolt
