/*
 * Turns each reason a copy attempt stopped into a sentence for the person. `text` depends on the
 * code alone, while `message` lets a failure's own detail take its place. Limits named in the
 * sentences come from the constants that define them, so the wording follows a change there.
 */
#include "app/followups/FollowUpReminderError.h"

#include "app/followups/FollowUpReminderReceipts.h"
#include "core/model/FollowUpDetails.h"
#include "core/text/CountText.h"

namespace nolt {

std::string FollowUpReminderFailure::text(FollowUpReminderError error) {
    switch (error) {
        case FollowUpReminderError::denied:
            return "Nolt has no task folder to copy to. Choose the folder your task app reads (todoman, or a folder "
                   "vdirsyncer syncs), then try again. Your action stays in Nolt.";
        case FollowUpReminderError::noWritableList:
            return "The chosen task folder is missing or cannot be written. Check the folder todoman or vdirsyncer "
                   "uses, then try again.";
        case FollowUpReminderError::lookupFailed:
            return "Nolt could not check for an existing task. Nothing new was added; try again later.";
        case FollowUpReminderError::lookupTimedOut:
            return "Checking the task folder timed out. Nothing new was added; try again later.";
        case FollowUpReminderError::duplicateCopies:
            return "More than one task in the task folder has this action's source link. Open your task app to "
                   "review the copies; Nolt left them alone.";
        // The export returns this when a receipt exists but the lookup finds no task; creating
        // again could leave two copies, so the person is sent to look.
        case FollowUpReminderError::previouslyAddedUnavailable:
            return "This action was previously added, but its task copy cannot be located. It may have been deleted "
                   "or its source link changed. Open your task app to check it; Nolt did not create another copy.";
        // Given whenever the export's `stillCurrent` test fails, at the start of an attempt or
        // after a wait.
        case FollowUpReminderError::staleSource:
            return "The action, its planning details, or source changed. Reopen the follow-up and review its current "
                   "version before adding a reminder.";
        case FollowUpReminderError::busy:
            return "This action is already being added or checked. Wait for that attempt to finish.";
        // Shared by the plan sheet's `save` and the export's payload check.
        case FollowUpReminderError::invalidDetails:
            return "Choose a valid due day and keep the owner to " +
                   std::to_string(FollowUpDetails::maxOwnerCharacters) + " characters and waiting-on detail to " +
                   std::to_string(FollowUpDetails::maxWaitingOnCharacters) + " characters.";
        // Without readable receipts an earlier copy could go unnoticed, so the export stops before
        // it asks the provider anything.
        case FollowUpReminderError::unreadableReceipts:
            return "Nolt's local reminder receipts could not be read. No reminder was created. Keep the receipt file "
                   "for recovery.";
        case FollowUpReminderError::receiptLimitReached:
            return "This library already keeps receipts for " +
                   CountText::grouped(FollowUpReminderReceipts::maxReceipts) +
                   " copied actions, the most it can. No reminder was created.";
        // "Nothing new" holds in the export because it tests for cancellation only before it calls
        // `create`.
        case FollowUpReminderError::cancelled: return "The attempt was cancelled. Nothing new was added.";
        case FollowUpReminderError::failed: return "The task could not be saved.";
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn when a new case lacks its sentence.
    return {};
}

std::string FollowUpReminderFailure::message() const {
    // For example, `failed` with the detail "Disk full" shows "Disk full", and with an empty
    // detail "The task could not be saved." A detail set beside any other code is ignored.
    if (error == FollowUpReminderError::failed && !detail.empty()) return detail;
    return std::string(text(error));
}

}  // namespace nolt
