#include "SpeakerReviewFacade.h"

#include <QMetaObject>

namespace nolt {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string plain(const QString& text) { return text.toStdString(); }

QList<QString> ids(const std::vector<SpeakerReviewWindow::Target>& targets) {
    QList<QString> list;
    for (const auto& target : targets) list.push_back(q(target.speakerID));
    return list;
}

QList<QString> names(const std::vector<SpeakerReviewWindow::Target>& targets) {
    QList<QString> list;
    for (const auto& target : targets) list.push_back(q(target.name));
    return list;
}

}  // namespace

SpeakerReviewFacade::SpeakerReviewFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    auto changed = [this] { schedule(); };
    subscriptions_ += services_.store.meetings().observe(changed);
    subscriptions_ += services_.store.settings().observe(changed);
    services_.editing.observeBlockers(subscriptions_, changed);
}

void SpeakerReviewFacade::schedule() {
    if (scheduled_ || !shown_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void SpeakerReviewFacade::refresh() {
    scheduled_ = false;
    view_ = shown_ ? services_.window.view() : SpeakerReviewWindow::View{};
    groups_.clear();
    for (const SpeakerReviewWindow::Sidebar& group : view_.groups) {
        groups_.push_back({q(group.id), q(group.name), q(group.countText), q(group.summary), q(group.accessibleName),
                           group.chosen});
    }
    passages_.clear();
    for (const SpeakerReviewWindow::PassageRow& row : view_.passages) {
        passages_.push_back({q(row.id.text()), q(row.time), q(row.selectLabel), q(row.strength), q(row.help),
                             q(row.explanation), row.needsReview, q(row.text), row.selected, row.canListen});
    }
    emit changed();
}

void SpeakerReviewFacade::open(const UUID& meetingID) {
    services_.window.open(meetingID);
    shown_ = true;
    refresh();
}

void SpeakerReviewFacade::open(const QString& meetingID) {
    if (const std::optional<UUID> id = UUID::parse(plain(meetingID))) open(*id);
}

void SpeakerReviewFacade::close() {
    shown_ = false;
    refresh();
}

QString SpeakerReviewFacade::meetingTitle() const { return q(view_.meetingTitle); }
QString SpeakerReviewFacade::status() const { return q(view_.status); }
QString SpeakerReviewFacade::groupName() const { return q(view_.groupName); }
QString SpeakerReviewFacade::newName() const { return q(services_.window.newName()); }
QList<QString> SpeakerReviewFacade::combineIDs() const { return ids(view_.combineTargets); }
QList<QString> SpeakerReviewFacade::combineNames() const { return names(view_.combineTargets); }
QString SpeakerReviewFacade::shownText() const { return q(view_.shownText); }
QList<QString> SpeakerReviewFacade::moveIDs() const { return ids(view_.moveTargets); }
QList<QString> SpeakerReviewFacade::moveNames() const { return names(view_.moveTargets); }
QString SpeakerReviewFacade::result() const { return q(view_.result); }
QString SpeakerReviewFacade::pendingMerge() const { return q(view_.pendingMergeMessage.value_or("")); }

void SpeakerReviewFacade::setNewName(const QString& name) {
    if (plain(name) == services_.window.newName()) return;
    act([&](SpeakerReviewWindow& window) { window.setNewName(plain(name)); });
}

QString SpeakerReviewFacade::query() const { return q(services_.window.query()); }

void SpeakerReviewFacade::setQuery(const QString& query) {
    if (plain(query) == services_.window.query()) return;
    act([&](SpeakerReviewWindow& window) { window.setQuery(plain(query)); });
}

void SpeakerReviewFacade::setNeedsReviewOnly(bool on) {
    if (on == needsReviewOnly()) return;
    act([on](SpeakerReviewWindow& window) { window.setNeedsReviewOnly(on); });
}

void SpeakerReviewFacade::choose(const QString& groupID) {
    act([&](SpeakerReviewWindow& window) { window.choose(plain(groupID)); });
}

void SpeakerReviewFacade::setSelected(const QString& passageID, bool selected) {
    const std::optional<UUID> id = UUID::parse(plain(passageID));
    if (id) act([&](SpeakerReviewWindow& window) { window.setSelected(*id, selected); });
}

void SpeakerReviewFacade::selectShown() { act([](SpeakerReviewWindow& window) { window.selectShown(); }); }
void SpeakerReviewFacade::clearSelection() { act([](SpeakerReviewWindow& window) { window.clearSelection(); }); }
void SpeakerReviewFacade::listenToSample() { act([](SpeakerReviewWindow& window) { window.listenToSample(); }); }
void SpeakerReviewFacade::saveName() { act([](SpeakerReviewWindow& window) { window.saveName(); }); }
void SpeakerReviewFacade::confirmMerge() { act([](SpeakerReviewWindow& window) { window.confirmMerge(); }); }
void SpeakerReviewFacade::cancelMerge() { act([](SpeakerReviewWindow& window) { window.cancelMerge(); }); }
void SpeakerReviewFacade::undo() { act([](SpeakerReviewWindow& window) { window.undo(); }); }

void SpeakerReviewFacade::useSuggestedSpeakers() { act([](SpeakerReviewWindow& window) { window.useSuggestedSpeakers(); }); }
void SpeakerReviewFacade::separateVoices() { act([](SpeakerReviewWindow& window) { window.separateVoices(); }); }

void SpeakerReviewFacade::assignSelectedToName(const QString& name) {
    act([&](SpeakerReviewWindow& window) { window.assignSelectedToName(plain(name)); });
}

void SpeakerReviewFacade::combineWith(const QString& speakerID) {
    act([&](SpeakerReviewWindow& window) { window.combineWith(plain(speakerID)); });
}

void SpeakerReviewFacade::moveSelectedTo(const QString& speakerID) {
    act([&](SpeakerReviewWindow& window) { window.moveSelectedTo(plain(speakerID)); });
}

}  // namespace nolt
