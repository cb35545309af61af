/*
 * Loads a stored plan into editable fields and writes them back in `save`, which goes through its
 * checks in a fixed order: unreadable day, changed source, invalid record, nothing edited. Only
 * then does it replace the plan in a copy of the meeting. A refusal or storage error leaves its
 * sentence in `error_` and does not call `dismiss`.
 */
#include "app/followups/FollowUpDetailsSheet.h"

#include "app/followups/FollowUpReminderError.h"
#include "app/store/MeetingStore.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// Whitespace alone becomes none, so a cleared field compares equal to one that was never set.
std::optional<std::string> cleaned(std::string_view text) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    return trimmed.empty() ? std::nullopt : std::optional(std::string(trimmed));
}

}  // namespace

FollowUpDetailsSheet::FollowUpDetailsSheet(ReviewedFollowUps::Item item, Services services)
    : item_(std::move(item)), services_(std::move(services)), original_(item_.details()) {
    owner = original_ ? original_->owner.value_or("") : "";
    waitingOn = original_ ? original_->waitingOn.value_or("") : "";
    hasDueDay = original_ && original_->dueDay;
    // An unreadable day also starts at today, but `hasDueDay` stays true, so the warning shows
    // until the day is replaced or turned off.
    dueDay_ = hasDueDay && !storedDayUnreadable() ? *original_->dueDay : services_.today();
}

bool FollowUpDetailsSheet::storedDayUnreadable() const {
    return original_ && original_->dueDay && !FollowUpDetails::components(*original_->dueDay);
}

void FollowUpDetailsSheet::setDueDay(std::string day) {
    // Passing back the day already held is not a replacement and leaves the unreadable warning up.
    if (day == dueDay_) return;
    dueDay_ = std::move(day);
    replacedInvalidDay_ = true;
}

bool FollowUpDetailsSheet::showsUnreadableWarning() const {
    return hasDueDay && storedDayUnreadable() && !replacedInvalidDay_;
}

void FollowUpDetailsSheet::save() {
    if (showsUnreadableWarning()) {
        error_ = std::string(unreadableRefusal);
        return;
    }
    const std::optional<ReviewedFollowUps::Item> current =
        ReviewedFollowUps::current(item_, services_.store, ReviewedFollowUps::savedIn(services_.audio));
    // Compares the plan as it is now with the one read at opening, so an edit made elsewhere in
    // the meantime is not overwritten.
    if (!current || current->details() != original_) {
        error_ = std::string(changedRefusal);
        return;
    }
    // Starting from the original carries over what the sheet does not edit, such as
    // `unknownFields`.
    FollowUpDetails record = original_ ? *original_
                                       : FollowUpDetails::make(current->claim.key, std::nullopt, std::nullopt,
                                                               std::nullopt, services_.now());
    record.owner = cleaned(owner);
    record.waitingOn = cleaned(waitingOn);
    record.dueDay = hasDueDay ? std::optional(std::string(Whitespace::trimmed(dueDay_))) : std::nullopt;
    if (!record.isValid()) {
        error_ = std::string(FollowUpReminderFailure::text(FollowUpReminderError::invalidDetails));
        return;
    }
    // Without an original, three empty fields count as unchanged, so no empty plan gets stored.
    const bool unchanged = original_ ? record.owner == original_->owner && record.waitingOn == original_->waitingOn &&
                                           record.dueDay == original_->dueDay
                                     : !record.owner && !record.waitingOn && !record.dueDay;
    if (unchanged) {
        services_.dismiss();
        return;
    }
    record.modifiedAt = services_.now();
    if (const Meeting* stored = services_.store.meeting(item_.meeting->id)) {
        Meeting meeting = *stored;
        std::erase_if(meeting.followUpDetails,
                      [&](const FollowUpDetails& details) { return details.claimKey == item_.claim.key; });
        // A plan with every field cleared is still kept when it carries unknown fields, which
        // would otherwise be lost.
        if (record.owner || record.waitingOn || record.dueDay || !record.unknownFields.empty()) {
            meeting.followUpDetails.push_back(std::move(record));
        }
        services_.store.update(std::move(meeting), MeetingStore::SaveTiming::immediate);
    }
    if (const std::optional<std::string>& failed = services_.store.storageError().get()) {
        error_ = *failed;
        return;
    }
    services_.dismiss();
}

}  // namespace nolt
