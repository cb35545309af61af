// Whether a passage's recording is saved, with one answer for every passage, for tests whose
// briefs or views never depend on which recordings are on disk.
#pragma once

#include "app/store/SavedPassageAudio.h"

namespace nolt {

class FixedSavedAudio final : public SavedPassageAudio {
public:
    explicit FixedSavedAudio(bool saved) : saved_(saved) {}

    bool hasSavedAudio(const TranscriptSegment&, const Meeting&) const override { return saved_; }

private:
    bool saved_;
};

}  // namespace nolt
