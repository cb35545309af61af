// The library's audio retention in the running app: the one runner every deletion goes
// through (the policy's run at launch and daily, the pass after a meeting's notes are written,
// the person's requests), the confirmation flow of "Delete audio now…" and the storage
// manager, and the set of meetings no pass may touch now.
//
// Threads: main thread. Everything in Services must outlive it.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "app/base/AlertSink.h"
#include "app/cost/AudioRetentionRunner.h"
#include "app/cost/ManualAudioDeletion.h"
#include "app/base/PromptCenter.h"
#include "app/pipeline/RetentionAfterNotes.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AppModel;

class AudioRetention final : public RetentionAfterNotes {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        // Used on the workers too.
        FileSystem& files;
        AppModel& model;
        // Asks before audio is deleted.
        PromptCenter& prompts;
        AlertSink& alert;
        // Seconds on a clock that goes on while the computer sleeps; paces the daily run.
        std::function<double()> bootSeconds = systemBootSeconds;
    };

    // A day between the end of one policy run and the start of the next.
    static constexpr double runInterval = 86'400;

    explicit AudioRetention(Services services);

    // Recording, starting or stopping, processed, under speaker analysis, or waiting on the
    // recording setup.
    std::unordered_set<UUID> busyIDs() const;

    // Runs the policy over the library now and then a day after each run ends. A second call
    // replaces the schedule, with a run at once.
    void startSchedule();

    // The policy's pass over the meeting whose notes were just written.
    Task<void> afterProcessing(UUID meetingID) override;

    static double systemBootSeconds();

private:
    Task<void> schedule();

    Services services_;

public:
    // After the services they use.
    AudioRetentionRunner runner;
    ManualAudioDeletion deletion;

private:
    TaskScope schedule_;
};

}  // namespace nolt
