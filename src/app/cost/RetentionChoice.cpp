/*
 * Converts between the stored policy and the picker's three entries, and rehearses a draft policy
 * against the library. preview() uses the retention planner only to count what would go; it
 * deletes nothing itself.
 */
#include "app/cost/RetentionChoice.h"

#include <unordered_set>

#include "core/retention/RetentionPlanner.h"

namespace nolt::RetentionChoice {

Choice of(const AudioRetentionPolicy& policy) {
    if (policy.mode == AudioRetentionPolicy::Mode::deleteAfterDays) return Choice::days;
    if (policy.mode == AudioRetentionPolicy::Mode::deleteAfterProcessing) return Choice::afterProcessing;
    // Any other mode reads as keep, so a mode this code does not know is never shown as a deleting
    // one.
    return Choice::keep;
}

std::int64_t days(const AudioRetentionPolicy& draft) { return draft.days.value_or(defaultDays); }

// Choosing days on a draft with 90 days keeps 90; a draft without a count gets defaultDays, 30.
AudioRetentionPolicy policy(Choice choice, const AudioRetentionPolicy& draft) {
    switch (choice) {
        case Choice::keep: return AudioRetentionPolicy::keepForever();
        case Choice::days: return AudioRetentionPolicy::deleteAfter(days(draft));
        case Choice::afterProcessing: return AudioRetentionPolicy::deleteAfterProcessing();
    }
    // Reached only by a value outside the enum; the draft is then left as it was.
    return draft;
}

std::optional<std::string> preview(const AudioRetentionPolicy& draft, const AudioRetentionPolicy& saved,
                                   std::span<const std::shared_ptr<const Meeting>> meetings, Timestamp now) {
    if (draft.mode != AudioRetentionPolicy::Mode::deleteAfterDays) return std::nullopt;
    // An unchanged day count needs no warning. This test comes before the planning, which goes
    // over the meetings.
    if (draft.mode == saved.mode && draft.days == saved.days) return std::nullopt;
    const RetentionPlanner::Plan plan = RetentionPlanner::plan(meetings, draft, now);
    if (plan.deletions.empty()) return std::nullopt;
    // Several recordings can belong to one meeting, so the set counts each meeting once: five
    // deletions with three different IDs read "5 recordings from 3 meetings".
    std::unordered_set<UUID> touched;
    for (const RetentionPlanner::Item& item : plan.deletions) touched.insert(item.meetingID);
    const std::size_t files = plan.deletions.size();
    return "Saving this setting will delete " + std::to_string(files) + (files == 1 ? " recording" : " recordings") +
           " from " + std::to_string(touched.size()) + (touched.size() == 1 ? " meeting" : " meetings") +
           " on the next check (at launch and daily). Review them in Settings → Storage → Manage storage first.";
}

}  // namespace nolt::RetentionChoice
