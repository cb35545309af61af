/*
 * Works from one payload, fixed at construction, for as long as the sheet is open. add() starts
 * run(), which hands the exporter that payload together with stillCurrent() as a test it can call;
 * the outcome lands in result_ or error_, and revision tells observers to read both again.
 */
#include "app/followups/FollowUpReminderPreview.h"

#include "app/store/MeetingStore.h"

namespace nolt {

FollowUpReminderPreview::FollowUpReminderPreview(ReviewedFollowUps::Item item, Services services)
    : item_(std::move(item)), services_(std::move(services)), payload_(FollowUpReminderPayload::of(item_)),
      attempts_(services_.loop) {}

std::string_view FollowUpReminderPreview::title() const {
    return hasReceipt() ? "Check the task folder copy" : "Add a task folder copy";
}

std::string_view FollowUpReminderPreview::actionLabel() const {
    if (busy()) return "Checking\u2026";
    return hasReceipt() ? "Check existing copy" : "Add to task folder";
}

bool FollowUpReminderPreview::stillCurrent() const {
    if (services_.store.libraryOperation().get()) return false;
    const std::optional<ReviewedFollowUps::Item> current =
        ReviewedFollowUps::current(item_, services_.store, ReviewedFollowUps::savedIn(services_.audio));
    if (!current) return false;
    if (const std::optional<FollowUpDetails> details = current->details(); details && !details->isValid()) return false;
    // current() matches only the statement and its passage, so a plan or tick changed since the
    // sheet opened shows up here.
    return FollowUpReminderPayload::of(*current) == payload_;
}

void FollowUpReminderPreview::add() {
    // A result ends the sheet's work, while an error leaves the way open for another try.
    if (result_ || busy()) return;
    error_.reset();
    revision.set(revision.get() + 1);
    attempts_.spawn(run());
}

Task<void> FollowUpReminderPreview::run() {
    FollowUpReminderExport::Outcome outcome =
        co_await services_.exporter.add(payload_, [this] { return stillCurrent(); });
    if (outcome) {
        result_ = std::move(*outcome);
    } else {
        error_ = outcome.error().message();
    }
    revision.set(revision.get() + 1);
}

}  // namespace nolt
