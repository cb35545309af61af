// The "Plan the follow-up" sheet of one reviewed follow-up: its owner, waiting-on text and due
// day, saved into the meeting's plan for the statement only while the action, its confirming
// passage and its stored plan are as they were when the sheet opened. Clearing every field
// removes the plan; an unchanged plan closes without writing. The due day is typed as
// "YYYY-MM-DD"; a stored day that does not read must be replaced or turned off first.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/followups/ReviewedFollowUps.h"
#include "app/people/PassagePlayer.h"
#include "core/base/Timestamp.h"

namespace nolt {

class MeetingStore;

class FollowUpDetailsSheet {
public:
    static constexpr std::string_view explanation =
        "Choose the details yourself. Saving changes this action's plan, not its source note or evidence.";
    static constexpr std::string_view separateCopy =
        "Adding a copy to the task folder is a separate action. Completing or editing a task here does not update its "
        "task folder copy.";
    static constexpr std::string_view unreadableWarning =
        "The saved due day is unreadable. Choose a new day or turn off Set a due day before saving.";
    static constexpr std::string_view unreadableRefusal =
        "Choose a new due day or turn off Set a due day. The saved value has been kept.";
    static constexpr std::string_view changedRefusal =
        "This action, its source, or its plan changed. Reopen the current follow-up before saving.";

    struct Services {
        MeetingStore& store;
        // Whether a follow-up's passage is still saved.
        const PassagePlayer& audio;
        std::function<Timestamp()> now;
        // Today's day in this computer's zone, for a plan without a readable due day.
        std::function<std::string()> today;
        std::function<void()> dismiss;
    };

    FollowUpDetailsSheet(ReviewedFollowUps::Item item, Services services);

    const ReviewedFollowUps::Item& item() const { return item_; }
    std::string owner;
    std::string waitingOn;
    bool hasDueDay = false;
    const std::string& dueDay() const { return dueDay_; }
    void setDueDay(std::string day);
    bool showsUnreadableWarning() const;
    const std::optional<std::string>& error() const { return error_; }

    void save();

private:
    bool storedDayUnreadable() const;

    ReviewedFollowUps::Item item_;
    Services services_;
    std::optional<FollowUpDetails> original_;
    std::string dueDay_;
    bool replacedInvalidDay_ = false;
    std::optional<std::string> error_;
};

}  // namespace nolt
