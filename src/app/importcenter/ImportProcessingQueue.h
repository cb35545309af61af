// Transcribes imported meetings and writes their notes one at a time, in arrival order, while
// automatic processing is allowed (isEnabled) and only when the app is otherwise idle
// (canStart, asked again after each pause). A meeting waits at most once; one turned away
// because processing is not allowed is not remembered. Nothing is kept across launches.
//
// Threads: the main loop's. The functions must outlive the queue; destroying it ends its
// worker without resuming it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/base/Published.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/UUID.h"

namespace nolt {

class ImportProcessingQueue {
public:
    struct Functions {
        std::function<bool()> isEnabled;
        std::function<bool()> canStart;
        // Processes one meeting; never fails.
        std::function<Task<void>(UUID meetingID)> process;
        // The pause before canStart is asked again.
        double pause = 0.25;
    };

    ImportProcessingQueue(MainLoop& loop, Functions functions);

    void enqueue(const UUID& meetingID);

    // Waiting meetings; the settings empty it when automatic processing is turned off.
    Published<std::vector<UUID>> pendingIDs;
    // The meeting being processed now.
    Published<std::optional<UUID>> currentID;

private:
    Task<void> drain();

    Functions functions_;
    bool draining_ = false;
    TaskScope tasks_;
};

}  // namespace nolt
