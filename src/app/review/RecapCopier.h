// Puts a meeting's confirmed recap on the clipboard: what the detail pane's "Copy recap" asks;
// the statement review answers it (ClaimReviewSheet).
//
// Threads: main thread.
#pragma once

#include "core/model/Meeting.h"

namespace nolt {

class RecapCopier {
public:
    virtual ~RecapCopier() = default;

    virtual void copyConfirmed(const Meeting& meeting) = 0;
};

}  // namespace nolt
