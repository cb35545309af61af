/*
 * Processes imported meetings one at a time, in the order they were added. enqueue() starts
 * drain() when none is running, and drain() ends once the list is empty or processing is disabled.
 */
#include "app/importcenter/ImportProcessingQueue.h"

#include <algorithm>

#include "core/async/Awaitables.h"

namespace nolt {

ImportProcessingQueue::ImportProcessingQueue(MainLoop& loop, Functions functions)
    : functions_(std::move(functions)), tasks_(loop) {}

void ImportProcessingQueue::enqueue(const UUID& meetingID) {
    if (!functions_.isEnabled()) return;
    if (currentID.get() == meetingID) return;
    std::vector<UUID> waiting = pendingIDs.get();
    if (std::ranges::find(waiting, meetingID) != waiting.end()) return;
    waiting.push_back(meetingID);
    pendingIDs.set(std::move(waiting));
    if (draining_) return;
    // Set before spawning, so a further enqueue() cannot start a second drain.
    draining_ = true;
    tasks_.spawn(drain());
}

Task<void> ImportProcessingQueue::drain() {
    while (!pendingIDs.get().empty()) {
        if (!functions_.isEnabled()) {
            pendingIDs.set({});
            break;
        }
        if (!functions_.canStart()) {
            co_await sleepFor(functions_.pause, MainLoop::Precision::coarse);
            // Goes back to the top because the list may have been emptied, or processing disabled,
            // during the pause.
            continue;
        }
        std::vector<UUID> waiting = pendingIDs.get();
        const UUID next = waiting.front();
        waiting.erase(waiting.begin());
        pendingIDs.set(std::move(waiting));
        currentID.set(next);
        co_await functions_.process(next);
        currentID.set(std::nullopt);
    }
    currentID.set(std::nullopt);
    draining_ = false;
}

}  // namespace nolt
