// The task back-end a follow-up is copied to: it makes sure Nolt may write tasks (`authorize`),
// finds the one task whose link names the same action (a remembered identifier first, else a
// scan; several give duplicateCopies), and creates a task from a payload.
//
// Threads: called and resumed on the main thread; implementations do their file work elsewhere.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/followups/FollowUpReminderError.h"
#include "app/followups/FollowUpReminderPayload.h"
#include "core/async/Task.h"

namespace nolt {

// What the back-end reports of one task.
struct FollowUpReminderSnapshot {
    std::string identifier;
    std::string listName;
    std::optional<std::string> sourceURL;
    bool operator==(const FollowUpReminderSnapshot&) const = default;
};

class FollowUpReminderProvider {
public:
    template <class T>
    using Outcome = std::expected<T, FollowUpReminderFailure>;

    virtual ~FollowUpReminderProvider() = default;

    virtual Task<Outcome<void>> authorize() = 0;
    virtual Task<Outcome<std::optional<FollowUpReminderSnapshot>>> find(
        std::string sourceURL, std::optional<std::string> preferredIdentifier) = 0;
    virtual Task<Outcome<FollowUpReminderSnapshot>> create(FollowUpReminderPayload payload) = 0;
};

}  // namespace nolt
