// "Delete audio now…": works out what the chosen meetings' audio deletion would remove, asks
// the person (or says why nothing can go), has the retention runner delete what they chose
// and reports a failure or that nothing was deleted through the alert.
//
// Threads: main thread; confirmAndDelete() is a task started in this object's scope.
// Everything in Services must outlive it.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "app/base/AlertQuestions.h"
#include "app/base/AlertSink.h"
#include "app/cost/AudioRetentionRunner.h"
#include "core/async/Prompt.h"
#include "core/async/TaskScope.h"

namespace nolt {

class ManualAudioDeletion {
public:
    struct Services {
        MainLoop& loop;
        AudioRetentionRunner& runner;
        // The meetings retention must not touch now (recording, processed, analysed...).
        std::function<std::unordered_set<UUID>()> busy;
        // Asks before deleting; the last button (Cancel) when dismissed.
        AlertQuestions& questions;
        AlertSink& alert;
    };

    explicit ManualAudioDeletion(Services services) : services_(std::move(services)), tasks_(services_.loop) {}

    // Starts the confirmation and deletion for these meetings and returns at once.
    void start(std::unordered_set<UUID> meetingIDs);

    Task<void> confirmAndDelete(std::unordered_set<UUID> meetingIDs);

private:
    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
