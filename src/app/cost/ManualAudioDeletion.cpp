/*
 * Runs one deletion from question to report as a coroutine. The plan only shapes the question; the
 * runner does the deleting afterwards, with a fresh set of busy meetings. Each early co_return
 * leaves the audio untouched.
 */
#include "app/cost/ManualAudioDeletion.h"

#include "app/cost/AudioDeletionConfirmation.h"

namespace nolt {

void ManualAudioDeletion::start(std::unordered_set<UUID> meetingIDs) {
    tasks_.spawn(confirmAndDelete(std::move(meetingIDs)));
}

Task<void> ManualAudioDeletion::confirmAndDelete(std::unordered_set<UUID> meetingIDs) {
    // Passed without a move, because the same IDs are needed again for deleteAudio() after the
    // answer.
    const std::vector<Meeting> meetings = services_.runner.meetings(meetingIDs);
    const std::unordered_set<UUID> busy = services_.busy();
    // Planned twice, without and with protected recordings, so the prompt can offer both extents.
    const AudioDeletionConfirmation confirmation = AudioDeletionConfirmation::of(
        RetentionPlanner::manualPlan(meetings, false, busy), RetentionPlanner::manualPlan(meetings, true, busy));
    if (confirmation.refusal) {
        services_.alert.showAlert(*confirmation.refusal);
        co_return;
    }
    Prompt prompt = confirmation.prompt;
    const std::size_t answer = co_await services_.questions.ask(std::move(prompt));
    // An answer beyond the list of choices counts as cancel, so an unexpected index never deletes
    // anything.
    const AudioDeletionConfirmation::Choice choice =
        answer < confirmation.choices.size() ? confirmation.choices[answer] : AudioDeletionConfirmation::Choice::cancel;
    if (choice == AudioDeletionConfirmation::Choice::cancel) co_return;

    const bool includeProtected = choice == AudioDeletionConfirmation::Choice::deleteAll;
    // Asked again because a recording or analysis may have started while the question was open.
    std::unordered_set<UUID> busyNow = services_.busy();
    const std::vector<RetentionLedger::Entry> entries =
        co_await services_.runner.deleteAudio(std::move(meetingIDs), includeProtected, std::move(busyNow));
    // The failure is looked at first: an empty result with an error must not be reported as
    // nothing to delete.
    if (const std::optional<std::string>& error = services_.runner.lastError().get()) {
        services_.alert.showAlert(*error);
    } else if (entries.empty()) {
        services_.alert.showAlert(std::string(AudioDeletionConfirmation::nothingDeleted));
    }
}

}  // namespace nolt
