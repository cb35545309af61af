// Holds the session's shutdown while a recording runs or its stop is being saved: logind is
// asked for a delay, with a reason it shows, when the recording starts, and the delay is let go
// once the stop has finished (the processing after it is not waited for). A delay not granted
// yet is asked for again at the next change.
//
// Threads: main thread. The session guard and the published values must outlive the hold.
#pragma once

#include <optional>
#include <string_view>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "core/base/UUID.h"
#include "platform/session/SessionGuard.h"
#include "platform/session/ShutdownDelay.h"

namespace nolt {

class RecordingShutdownHold {
public:
    static constexpr std::string_view reason = "Nolt is saving the recording in progress.";

    // `active` and `stopping` name the meeting that records and the one whose stop is saved.
    RecordingShutdownHold(SessionGuard& session, const Published<std::optional<UUID>>& active,
                          const Published<std::optional<UUID>>& stopping);
    RecordingShutdownHold(const RecordingShutdownHold&) = delete;
    RecordingShutdownHold& operator=(const RecordingShutdownHold&) = delete;

private:
    void follow();

    SessionGuard& session_;
    const Published<std::optional<UUID>>& active_;
    const Published<std::optional<UUID>>& stopping_;
    ShutdownDelay delay_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
