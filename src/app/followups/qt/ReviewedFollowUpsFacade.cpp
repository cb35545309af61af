/*
 * Keeps the visible list of reviewed follow-ups and carries out the actions of its rows. A change
 * of search, status or library leads to recompute(), which sends the meetings to the worker object
 * and replaces items_ when the result comes back. Rows, footer and copied text are all made from
 * items_, and the row actions take an index into it. While the window is hidden, library changes
 * start no computation, as showing it computes the list again.
 */
#include "app/followups/qt/ReviewedFollowUpsFacade.h"

#include "app/base/qt/QtString.h"

#include <QList>

#include "app/followups/FollowUpReminderPayload.h"
#include "app/followups/qt/FollowUpPlanFacade.h"
#include "app/followups/qt/FollowUpReminderFacade.h"
#include "app/store/MeetingStore.h"

namespace nolt {

// work_ is built from services_, not from the parameter, which has been moved from by then. This
// relies on services_ being declared before work_, since members are initialised in declaration
// order.
ReviewedFollowUpsFacade::ReviewedFollowUpsFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), dates_(DateFormatter::forUse(DateFormatter::Use::day)),
      work_(ReviewedFollowUpsWork::Services{
          .loop = services_.loop, .workers = services_.workers, .audio = services_.audio, .locale = services_.locale}) {
    subscriptions_ += services_.showing.observe([this](bool showing) {
        if (showing) {
            recompute();
        } else {
            // Both sheets belong to rows of this window, so they close with it. The reminder sheet
            // refuses while an attempt is running.
            services_.plan.close();
            services_.reminder.close();
            emit changed();
        }
    });
    subscriptions_ += services_.store.meetings().observe([this] {
        // "Copied" describes the list as it was put on the clipboard, so it is withdrawn as soon
        // as the library may have altered that list.
        copied_ = false;
        if (shown()) recompute();
    });
    // A receipt changes only the label of a row, and rows() asks the exporter at each read, so the
    // signal is enough and nothing is computed again.
    subscriptions_ += services_.exporter.receiptRevision().observe([this] { emit changed(); });
}

void ReviewedFollowUpsFacade::recompute() {
    const auto& entries = services_.store.meetings().get().entries();
    ReviewedFollowUpsWork::Request request{.completed = completed_, .query = query_};
    request.meetings.assign(entries.begin(), entries.end());
    // Until this callback runs, items_ still holds the previous list, and row indexes refer to
    // that one.
    work_.request(std::move(request), [this](std::vector<ReviewedFollowUps::Item> items) {
        items_ = std::move(items);
        emit changed();
    });
    // The search and the status show at once; the rows follow.
    emit changed();
}

// The pointer goes into items_ and is valid only until the next result replaces the vector, so it
// must not be kept across calls that can lead there.
const ReviewedFollowUps::Item* ReviewedFollowUpsFacade::at(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

QString ReviewedFollowUpsFacade::query() const { return qtString(query_); }

void ReviewedFollowUpsFacade::setQuery(const QString& query) {
    // Setting the same text again, as a binding may do, neither starts a computation nor takes
    // back the "Copied" label.
    if (query.toStdString() == query_) return;
    query_ = query.toStdString();
    copied_ = false;
    recompute();
}

void ReviewedFollowUpsFacade::setCompleted(bool completed) {
    if (completed == completed_) return;
    completed_ = completed;
    copied_ = false;
    recompute();
}

QList<FollowUpRowValue> ReviewedFollowUpsFacade::rows() const {
    QList<FollowUpRowValue> list;
    list.reserve(static_cast<qsizetype>(items_.size()));
    for (const ReviewedFollowUps::Item& item : items_) {
        const bool copied = services_.exporter.hasReceipt(FollowUpReminderPayload::of(item));
        list.push_back(FollowUpRowValue{
            .text = qtString(item.claim.text),
            .completed = item.completed,
            .hint = item.completed ? QStringLiteral("Uncheck to return to pending work")
                                   : QStringLiteral("Check to mark completed"),
            .source = qtString(item.meeting->title + " \u00B7 " + dates_.format(item.meeting->createdAt) + " \u00B7 " +
                               item.passageTime()),
            .plan = qtString(ReviewedFollowUps::detailsText(item.details())),
            .remindersLabel =
                copied ? QStringLiteral("Check task folder copy\u2026") : QStringLiteral("Add to task folder\u2026"),
        });
    }
    return list;
}

QString ReviewedFollowUpsFacade::emptyTitle() const {
    // The search comes first: with a query, an empty list says nothing about whether follow-ups of
    // this status exist.
    if (!query_.empty()) return QStringLiteral("No matching follow-ups");
    return completed_ ? QStringLiteral("No completed follow-ups") : QStringLiteral("No pending reviewed follow-ups");
}

QString ReviewedFollowUpsFacade::emptyHint() const {
    if (!query_.empty()) return QStringLiteral("Try a different action or meeting name.");
    return QStringLiteral(
        "Open a meeting and review its decisions and actions. Confirm an action against its saved recording to include "
        "it here.");
}

QString ReviewedFollowUpsFacade::footer() const {
    // Three open items found by a search give "3 pending matching"; without the search the text is
    // "3 pending".
    QString text = QString::number(items_.size()) + (completed_ ? " completed" : " pending");
    if (!query_.empty()) text += " matching";
    return text;
}

QString ReviewedFollowUpsFacade::copyLabel() const {
    return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy visible actions");
}

void ReviewedFollowUpsFacade::setItemCompleted(int index, bool completed) {
    const ReviewedFollowUps::Item* item = at(index);
    if (!item) return;
    // Copied: the store's update recomputes the list this item lives in.
    const ReviewedFollowUps::Item chosen = *item;
    ReviewedFollowUps::setCompleted(completed, chosen, services_.store, ReviewedFollowUps::savedIn(services_.audio));
    // Emitted whatever the store did with the request, so that QML reads the row again and the
    // check box shows the state held in items_.
    emit changed();
}

void ReviewedFollowUpsFacade::planItem(int index) {
    if (const ReviewedFollowUps::Item* item = at(index)) services_.plan.open(*item);
}

void ReviewedFollowUpsFacade::remindItem(int index) {
    if (const ReviewedFollowUps::Item* item = at(index)) services_.reminder.open(*item);
}

void ReviewedFollowUpsFacade::listen(int index) {
    if (const ReviewedFollowUps::Item* item = at(index)) services_.audio.play(item->segment, item->meeting->id);
}

void ReviewedFollowUpsFacade::openMeeting(int index) {
    const ReviewedFollowUps::Item* item = at(index);
    if (!item) return;
    // The ids are copied first, because item points into items_ and dismissing the sheet runs
    // other code before they are used.
    const UUID meetingID = item->meeting->id;
    const UUID passageID = item->segment.id;
    services_.sheets.dismissReviewedFollowUps();
    services_.opener.openAtPassage(meetingID, passageID);
}

void ReviewedFollowUpsFacade::copyVisible() {
    if (items_.empty()) return;
    services_.clipboard.copyText(
        ReviewedFollowUps::text(items_, [this](Timestamp time) { return dates_.format(time); }));
    // Stays set until the search, the status or the library changes; an empty list returns earlier
    // and never claims a copy.
    copied_ = true;
    emit changed();
}

void ReviewedFollowUpsFacade::done() { services_.sheets.dismissReviewedFollowUps(); }

}  // namespace nolt
