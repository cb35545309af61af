// Why copying a follow-up to the task folder did not happen, each with the sentence shown to the
// person. `failed` carries another party's own reason (a folder panel or file error) unchanged.
// Plain values; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

enum class FollowUpReminderError {
    denied,
    noWritableList,
    lookupFailed,
    lookupTimedOut,
    duplicateCopies,
    previouslyAddedUnavailable,
    staleSource,
    busy,
    invalidDetails,
    unreadableReceipts,
    receiptLimitReached,
    cancelled,
    failed,
};

struct FollowUpReminderFailure {
    FollowUpReminderError error = FollowUpReminderError::failed;
    // The reason of `failed`.
    std::string detail;

    static std::string text(FollowUpReminderError error);
    // The sentence shown: the case's text, or the detail of `failed`.
    std::string message() const;

    bool operator==(const FollowUpReminderFailure&) const = default;
};

}  // namespace nolt
