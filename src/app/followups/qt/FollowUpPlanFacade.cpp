/*
 * Holds at most one sheet and passes the fields between it and QML, with one shared signal for
 * every property. Without a sheet the getters return empty values and the setters do nothing.
 */
#include "app/followups/qt/FollowUpPlanFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

void FollowUpPlanFacade::open(ReviewedFollowUps::Item item) {
    closing_ = false;
    // The callback only sets a flag, because resetting sheet_ while the sheet's save is running
    // would destroy the object under its own method.
    sheet_ = make_(std::move(item), [this] { closing_ = true; });
    emit changed();
}

void FollowUpPlanFacade::close() {
    if (!sheet_) return;
    sheet_.reset();
    emit changed();
}

QString FollowUpPlanFacade::statement() const { return sheet_ ? qtString(sheet_->item().claim.text) : QString(); }

QString FollowUpPlanFacade::source() const {
    if (!sheet_) return {};
    return qtString(sheet_->item().meeting->title + " \u00B7 " + sheet_->item().passageTime());
}

QString FollowUpPlanFacade::owner() const { return sheet_ ? qtString(sheet_->owner) : QString(); }
void FollowUpPlanFacade::setOwner(const QString& owner) {
    // An unchanged value is dropped, so a bound field that writes back what it has just read does
    // not start another round of signals.
    if (!sheet_ || owner.toStdString() == sheet_->owner) return;
    sheet_->owner = owner.toStdString();
    emit changed();
}

QString FollowUpPlanFacade::waitingOn() const { return sheet_ ? qtString(sheet_->waitingOn) : QString(); }
void FollowUpPlanFacade::setWaitingOn(const QString& waitingOn) {
    if (!sheet_ || waitingOn.toStdString() == sheet_->waitingOn) return;
    sheet_->waitingOn = waitingOn.toStdString();
    emit changed();
}

void FollowUpPlanFacade::setHasDueDay(bool on) {
    if (!sheet_ || on == sheet_->hasDueDay) return;
    sheet_->hasDueDay = on;
    emit changed();
}

QString FollowUpPlanFacade::dueDay() const { return sheet_ ? qtString(sheet_->dueDay()) : QString(); }
void FollowUpPlanFacade::setDueDay(const QString& day) {
    if (!sheet_ || day.toStdString() == sheet_->dueDay()) return;
    sheet_->setDueDay(day.toStdString());
    emit changed();
}

QString FollowUpPlanFacade::error() const { return sheet_ && sheet_->error() ? qtString(*sheet_->error()) : QString(); }

void FollowUpPlanFacade::save() {
    if (!sheet_) return;
    sheet_->save();
    // Set during the save when the sheet asked to be dismissed. Otherwise the sheet stays open,
    // and the signal below makes QML read the error again.
    if (closing_) {
        close();
        return;
    }
    emit changed();
}

}  // namespace nolt
