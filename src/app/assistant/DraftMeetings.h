// Creates a draft meeting with the remembered capture mode, selected: what the desktop's Start
// Notes asks before it records. The shell's model answers it (AppShellModel).
//
// Threads: main thread.
#pragma once

#include <optional>

#include "core/base/UUID.h"

namespace nolt {

class DraftMeetings {
public:
    virtual ~DraftMeetings() = default;

    // None while the library is busy (a backup or restore refuses it).
    virtual std::optional<UUID> createDraft() = 0;
};

}  // namespace nolt
