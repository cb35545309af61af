/*
 * Connects QML to one SpeakerReviewWindow. Controls pass through act() or actOn(), which run them
 * on the window and refresh at once, while changes in the observed services pass through
 * schedule(), which queues a refresh. Both paths end in refresh(), which copies the window's view
 * into view_, groups_ and passages_ and then emits changed(). Most getters read those copies, so
 * they show the state of the last refresh; the name, the query and the review filter are read from
 * the window directly.
 */
#include "SpeakerReviewFacade.h"

#include "app/base/qt/QtString.h"

#include <QMetaObject>

namespace nolt {

namespace {

// Walks the targets in the same order as names(), so entry i of one list belongs to entry i of the
// other. Filtering or sorting one alone would pair IDs with the wrong names.
QList<QString> ids(const std::vector<SpeakerReviewWindow::Target>& targets) {
    QList<QString> list;
    for (const auto& target : targets) list.push_back(qtString(target.speakerID));
    return list;
}

QList<QString> names(const std::vector<SpeakerReviewWindow::Target>& targets) {
    QList<QString> list;
    for (const auto& target : targets) list.push_back(qtString(target.name));
    return list;
}

}  // namespace

SpeakerReviewFacade::SpeakerReviewFacade(const SpeakerReviewWindow::Services& services, const UUID& meetingID,
                                         QObject* parent)
    : QObject(parent), meetingID_(meetingID), window_(services) {
    // One callback serves every source, since a refresh rebuilds everything whatever changed. It
    // captures this; subscriptions_ is the last member declared and so is destroyed before the
    // window and the copied view.
    auto changed = [this] { schedule(); };
    subscriptions_ += services.store.meetings().observe(changed);
    subscriptions_ += services.store.settings().observe(changed);
    subscriptions_ += services.store.storageError().observe(changed);
    subscriptions_ += services.finder.speakerAnalysisProgress.observe(changed);
    subscriptions_ += services.finder.speakerAnalysisError.observe(changed);
    subscriptions_ += services.finder.speakerAnalysisErrorID.observe(changed);
    subscriptions_ += services.finder.speakerCandidateChanges().observe(changed);
    // The analysis and the library operation are among the blockers.
    services.editing.observeBlockers(subscriptions_, changed);
    // The observers are registered before the window opens, so a change that opening causes still
    // queues a refresh. The direct refresh() then fills the copies before the constructor returns,
    // so QML does not first read an empty view.
    window_.open(meetingID);
    refresh();
}

void SpeakerReviewFacade::schedule() {
    // If the meetings and the settings both change in one turn, the first call sets the flag and
    // queues a refresh, and the second returns here.
    if (scheduled_) return;
    scheduled_ = true;
    // Queued, so the refresh runs from the event loop and not inside the notification that asked
    // for it. With this as the context object, Qt drops the call if the facade is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void SpeakerReviewFacade::refresh() {
    // Cleared before the work, so a change reported while the view is built or while changed() is
    // handled can queue another refresh.
    scheduled_ = false;
    view_ = window_.view();
    groups_.clear();
    for (const SpeakerReviewWindow::Sidebar& group : view_.groups) {
        // The values are filled by position, so this order must match the fields of
        // ReviewGroupValue. Neighbouring strings swapped by mistake would still compile.
        groups_.push_back({qtString(group.id), qtString(group.name), qtString(group.countText), qtString(group.summary),
                           qtString(group.accessibleName), group.chosen});
    }
    passages_.clear();
    for (const SpeakerReviewWindow::PassageRow& row : view_.passages) {
        passages_.push_back({qtString(row.id.text()), qtString(row.time), qtString(row.selectLabel),
                             qtString(row.strength), qtString(row.help), qtString(row.explanation), row.needsReview,
                             qtString(row.text), row.selected, row.canListen, row.yourChoice});
    }
    // Emitted last, once view_, groups_ and passages_ agree, because the properties share this
    // signal and QML rereads them on it.
    emit changed();
}

// Changes nothing here; the owner listens for closed() and does the removal and deletion.
void SpeakerReviewFacade::close() { emit closed(); }

QString SpeakerReviewFacade::meetingID() const { return qtString(meetingID_.text()); }
QString SpeakerReviewFacade::meetingTitle() const { return qtString(view_.meetingTitle); }
QString SpeakerReviewFacade::findTitle() const { return qtString(view_.findTitle); }
QString SpeakerReviewFacade::findingMessage() const { return qtString(view_.findingMessage); }
QString SpeakerReviewFacade::findError() const { return qtString(view_.findError); }
QString SpeakerReviewFacade::status() const { return qtString(view_.status); }
QString SpeakerReviewFacade::groupName() const { return qtString(view_.groupName); }
QString SpeakerReviewFacade::newName() const { return qtString(window_.newName()); }
QList<QString> SpeakerReviewFacade::combineIDs() const { return ids(view_.combineTargets); }
QList<QString> SpeakerReviewFacade::combineNames() const { return names(view_.combineTargets); }
QString SpeakerReviewFacade::shownText() const { return qtString(view_.shownText); }
QList<QString> SpeakerReviewFacade::moveIDs() const { return ids(view_.moveTargets); }
QList<QString> SpeakerReviewFacade::moveNames() const { return names(view_.moveTargets); }
QString SpeakerReviewFacade::result() const { return qtString(view_.result); }
// No pending merge becomes an empty string, so QML has no null case to handle.
QString SpeakerReviewFacade::pendingMerge() const { return qtString(view_.pendingMergeMessage.value_or("")); }
QString SpeakerReviewFacade::storageError() const { return qtString(view_.storageError); }

void SpeakerReviewFacade::setNewName(const QString& name) {
    // Ends the loop of a two-way binding: act() emits changed(), the text field may write the same
    // name back, and that write stops here.
    if (plainString(name) == window_.newName()) return;
    act([&](SpeakerReviewWindow& window) { window.setNewName(plainString(name)); });
}

QString SpeakerReviewFacade::query() const { return qtString(window_.query()); }

void SpeakerReviewFacade::setQuery(const QString& query) {
    if (plainString(query) == window_.query()) return;
    act([&](SpeakerReviewWindow& window) { window.setQuery(plainString(query)); });
}

void SpeakerReviewFacade::setNeedsReviewOnly(bool on) {
    // Compares with the window itself, while the next two setters compare with view_, the state of
    // the last refresh.
    if (on == needsReviewOnly()) return;
    act([on](SpeakerReviewWindow& window) { window.setNeedsReviewOnly(on); });
}

void SpeakerReviewFacade::setPrioritizeReview(bool on) {
    if (on == prioritizeReview()) return;
    act([on](SpeakerReviewWindow& window) { window.setPrioritizeReview(on); });
}

void SpeakerReviewFacade::setSeparatesMicrophone(bool on) {
    if (on == separatesMicrophone()) return;
    act([on](SpeakerReviewWindow& window) { window.setSeparatesMicrophone(on); });
}

void SpeakerReviewFacade::choose(const QString& groupID) {
    act([&](SpeakerReviewWindow& window) { window.choose(plainString(groupID)); });
}

// The ID is the text that refresh() put in the passage row. If it does not parse as a UUID,
// actOn() does nothing, not even a refresh.
void SpeakerReviewFacade::setSelected(const QString& passageID, bool selected) {
    actOn(passageID, [selected](SpeakerReviewWindow& window, const UUID& id) { window.setSelected(id, selected); });
}

// Later progress and errors reach the view through the observers on the finder, not through this
// call.
void SpeakerReviewFacade::find() {
    act([](SpeakerReviewWindow& window) { window.find(); });
}
void SpeakerReviewFacade::cancelFind() {
    act([](SpeakerReviewWindow& window) { window.cancelFind(); });
}
void SpeakerReviewFacade::retrySave() {
    act([](SpeakerReviewWindow& window) { window.retrySave(); });
}
void SpeakerReviewFacade::selectShown() {
    act([](SpeakerReviewWindow& window) { window.selectShown(); });
}
void SpeakerReviewFacade::clearSelection() {
    act([](SpeakerReviewWindow& window) { window.clearSelection(); });
}
void SpeakerReviewFacade::listenToSample() {
    act([](SpeakerReviewWindow& window) { window.listenToSample(); });
}
void SpeakerReviewFacade::saveName() {
    act([](SpeakerReviewWindow& window) { window.saveName(); });
}
// Takes no speaker, because the window holds the merge that is waiting; pendingMerge() shows its
// message.
void SpeakerReviewFacade::confirmMerge() {
    act([](SpeakerReviewWindow& window) { window.confirmMerge(); });
}
void SpeakerReviewFacade::cancelMerge() {
    act([](SpeakerReviewWindow& window) { window.cancelMerge(); });
}
void SpeakerReviewFacade::undo() {
    act([](SpeakerReviewWindow& window) { window.undo(); });
}
// Passes no name. While pendingName() is true the prompt shows, and assignPendingName() or
// cancelName() answers it.
void SpeakerReviewFacade::offerNameForSelected() {
    act([](SpeakerReviewWindow& window) { window.offerNameForSelected(); });
}
void SpeakerReviewFacade::cancelName() {
    act([](SpeakerReviewWindow& window) { window.cancelName(); });
}
void SpeakerReviewFacade::useSuggestedSpeakers() {
    act([](SpeakerReviewWindow& window) { window.useSuggestedSpeakers(); });
}
void SpeakerReviewFacade::separateVoices() {
    act([](SpeakerReviewWindow& window) { window.separateVoices(); });
}

void SpeakerReviewFacade::assignPendingName(const QString& name) {
    // Capturing the name by reference works because act() runs the control before it returns; a
    // deferred control would need a copy.
    act([&](SpeakerReviewWindow& window) { window.assignPendingName(plainString(name)); });
}

void SpeakerReviewFacade::combineWith(const QString& speakerID) {
    act([&](SpeakerReviewWindow& window) { window.combineWith(plainString(speakerID)); });
}

void SpeakerReviewFacade::moveSelectedTo(const QString& speakerID) {
    act([&](SpeakerReviewWindow& window) { window.moveSelectedTo(plainString(speakerID)); });
}

void SpeakerReviewFacade::offerNameForPassage(const QString& passageID) {
    actOn(passageID, [](SpeakerReviewWindow& window, const UUID& id) { window.offerNameForPassage(id); });
}

void SpeakerReviewFacade::listen(const QString& passageID) {
    actOn(passageID, [](SpeakerReviewWindow& window, const UUID& id) { window.listen(id); });
}

void SpeakerReviewFacade::assignPassage(const QString& passageID, const QString& speakerID) {
    // Only the passage ID is parsed as a UUID. Speaker IDs stay plain strings, as moveIDs() hands
    // them out.
    actOn(passageID,
          [&](SpeakerReviewWindow& window, const UUID& id) { window.assignPassage(id, plainString(speakerID)); });
}

void SpeakerReviewFacade::useSuggestedSpeaker(const QString& passageID) {
    actOn(passageID, [](SpeakerReviewWindow& window, const UUID& id) { window.useSuggestedSpeaker(id); });
}

}  // namespace nolt
