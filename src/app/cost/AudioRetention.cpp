/*
 * Ties the retention runner to the app: it collects the ids of meetings in use, runs the policy in
 * an endless daily loop, and runs it for one meeting after its notes. The loop lives in schedule_,
 * which is declared last and so is destroyed first, before the runner its task uses.
 */
#include "app/cost/AudioRetention.h"

#include <time.h>

#include <algorithm>

#include "app/pipeline/AppModel.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

// How often a waiting schedule looks at the clock: a sleep on the loop stops with the
// computer, so the day is measured on the boot clock in these steps.
constexpr double checkInterval = 300;

}  // namespace

// Members are built in declaration order, so services_ is ready for the runner and the runner for
// deletion. The busy callback captures this and collects the ids afresh at each call, so the
// object must stay at its address.
AudioRetention::AudioRetention(Services services)
    : services_(std::move(services)),
      runner(
          {.loop = services_.loop, .workers = services_.workers, .store = services_.store, .files = services_.files}),
      deletion({.loop = services_.loop,
                .runner = runner,
                .busy = [this] { return busyIDs(); },
                .questions = services_.prompts,
                .alert = services_.alert}),
      schedule_(services_.loop) {}

std::unordered_set<UUID> AudioRetention::busyIDs() const {
    const AppModel& model = services_.model;
    std::unordered_set<UUID> busy;
    for (const std::optional<UUID>& id :
         {model.activeID.get(), model.startingID.get(), model.stoppingID.get(), model.busyID.get(),
          model.speakerAnalysisID.get(), model.pendingRecordingID.get()}) {
        if (id) busy.insert(*id);
    }
    return busy;
}

void AudioRetention::startSchedule() {
    // Stopping the old loop first keeps two schedules from running side by side.
    schedule_.stopAll();
    schedule_.spawn(schedule());
}

Task<void> AudioRetention::schedule() {
    for (;;) {
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
        co_await runner.runPolicy(busyIDs());
        // The day is counted from the end of the pass, however long that took.
        const double due = services_.bootSeconds() + runInterval;
        // The time left is worked out from the clock again after each sleep, not by subtracting
        // steps. A full day takes about 288 sleeps of 300 s; after ten hours of suspend, the next
        // look finds those hours gone from it.
        for (double left = runInterval; left > 0; left = due - services_.bootSeconds()) {
            co_await sleepFor(std::min(left, checkInterval));
            const bool stoppedWhileWaiting = co_await cancelled();
            if (stoppedWhileWaiting) co_return;
        }
    }
}

Task<void> AudioRetention::afterProcessing(UUID meetingID) {
    std::unordered_set<UUID> only{meetingID};
    // The busy set is empty on purpose of the call: this meeting is planned even if busyIDs would
    // list it at this moment.
    co_await runner.runPolicy({}, std::move(only), std::string("afterProcessing"));
}

double AudioRetention::systemBootSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace nolt
