// The spelling helper's switch as its row edits it, and the transcription choice the row
// follows: the Settings window's draft, or the stored settings on the recording setup page. The
// settings area answers it (DraftSpellingHelper, StoredSpellingHelper).
//
// Threads: main thread.
#pragma once

#include "core/model/ModelChoice.h"

namespace nolt {

class SpellingHelperSetting {
public:
    virtual ~SpellingHelperSetting() = default;

    virtual ModelChoice transcription() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
};

}  // namespace nolt
