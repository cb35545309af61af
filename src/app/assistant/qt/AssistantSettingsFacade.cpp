/*
 * Presents the request service's state to QML as ready-made text and rows, and passes the user's
 * switch and undo back to it. Nothing is cached: each getter reads the service afresh, and the
 * single changed() signal makes QML read them again. Setters therefore emit nothing themselves;
 * the service's observables report the result.
 */
#include "app/assistant/qt/AssistantSettingsFacade.h"

#include "app/assistant/AssistantRequestService.h"
#include "app/assistant/qt/AssistantSetupFacade.h"
#include "core/text/DateFormatter.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

// Joins who, when and, if there is something to tell, the outcome, as in "An assistant · <time> ·
// undone". The agent's name comes from outside, so it is isolated before it is mixed with our own
// text.
QString detailLine(const AssistantAuditLog::Entry& entry, bool undone) {
    QStringList parts{
        entry.agent ? QString::fromStdString(OutsideText::isolated(*entry.agent)) : QStringLiteral("An assistant"),
        QString::fromStdString(DateFormatter::forUse(DateFormatter::Use::dayAndTime).format(entry.at))};
    // Rejected is tested first, so an entry that is both rejected and in the undone set reads "not
    // applied".
    if (entry.status == AssistantAuditLog::Entry::Status::rejected) {
        parts << QStringLiteral("not applied");
    } else if (undone) {
        parts << QStringLiteral("undone");
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

}  // namespace

// The store is needed only here, to subscribe; it is not kept as a member. A null `hooks` is
// allowed and is passed on to QML as null.
AssistantSettingsFacade::AssistantSettingsFacade(AssistantRequestService& requests, const MeetingStore& store,
                                                 AssistantSetupFacade& setup, NotesReadyHookFacade* hooks,
                                                 QObject* parent)
    : QObject(parent), requests_(requests), setup_(setup), hooks_(hooks) {
    auto notify = [this] { emit changed(); };
    subscriptions_ += requests_.allowsChanges().observe(notify);
    subscriptions_ += requests_.recentChanges().observe(notify);
    subscriptions_ += requests_.undoneIDs().observe(notify);
    // Whether a change can still be undone follows the meetings and the vocabulary.
    subscriptions_ += store.meetings().observe(notify);
    subscriptions_ += store.settings().observe(notify);
}

bool AssistantSettingsFacade::allowsChanges() const { return requests_.allowsChanges().get(); }

void AssistantSettingsFacade::setAllowsChanges(bool allow) { requests_.setAllowsChanges(allow); }

QString AssistantSettingsFacade::allowCaption() const {
    if (!allowsChanges()) return QStringLiteral("Off: assistants can read your meetings but change nothing.");
    return QStringLiteral(
        "On: an assistant can add to a meeting's AI notes (never replace or delete them), rename a meeting, confirm a "
        "statement against a transcript passage you checked together, and add a name or term to your vocabulary. It "
        "cannot delete anything, edit your own notes or transcripts, or play recordings. Every change goes through "
        "Nolt, is listed below with who made it, and can be undone.");
}

// Empty as soon as there is one change to list, so the text and the rows never show together.
QString AssistantSettingsFacade::emptyText() const {
    if (!requests_.recentChanges().get().empty()) return {};
    return allowsChanges() ? QStringLiteral("No changes yet. Each change an assistant makes is listed here with Undo.")
                           : QStringLiteral("Nothing yet. Changes appear here once you allow them.");
}

// Builds the rows anew on each read, in the order the service keeps its entries. An entry is muted
// when it was rejected or undone, while canUndo is asked of the service for each row, since it
// also depends on the current meetings and vocabulary.
QList<AssistantChangeValue> AssistantSettingsFacade::changes() const {
    QList<AssistantChangeValue> rows;
    const std::set<UUID>& undone = requests_.undoneIDs().get();
    for (const AssistantAuditLog::Entry& entry : requests_.recentChanges().get()) {
        const bool isUndone = undone.contains(entry.id);
        rows.push_back({.id = QString::fromStdString(entry.id.text()),
                        .summary = QString::fromStdString(entry.summary),
                        .detail = detailLine(entry, isUndone),
                        .muted = entry.status == AssistantAuditLog::Entry::Status::rejected || isUndone,
                        .canUndo = requests_.canUndo(entry.id)});
    }
    return rows;
}

// Takes the id text that changes() put in the row. Text that does not parse as a UUID is ignored
// without any signal.
void AssistantSettingsFacade::undo(const QString& id) {
    if (const std::optional<UUID> parsed = UUID::parse(id.toStdString())) requests_.undo(*parsed);
}

}  // namespace nolt
