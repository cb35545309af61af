/*
 * Holds at most one FollowUpReminderPreview and turns its state into strings for QML. A preview is
 * made by open() through the given factory and lives until close() or the next open(). The getters
 * keep no copies: they read the preview again at each call and give an empty string without one,
 * apart from the two fixed texts. A single changed() signal covers the preview's revision, the
 * exporter's receipts and its busy tokens.
 */
#include "app/followups/qt/FollowUpReminderFacade.h"

#include "core/text/OutsideText.h"

#include "app/base/qt/QtString.h"
#include "app/followups/FollowUpDay.h"
#include "core/text/TimeZone.h"

namespace nolt {

FollowUpReminderFacade::FollowUpReminderFacade(MakePreview make, const FollowUpReminderExport& exporter,
                                               QObject* parent)
    : QObject(parent), make_(std::move(make)), dates_(DateFormatter::forUse(DateFormatter::Use::day)) {
    exporterChanged_ += exporter.busyTokens().observe([this] { emit changed(); });
    exporterChanged_ += exporter.receiptRevision().observe([this] { emit changed(); });
}

void FollowUpReminderFacade::open(ReviewedFollowUps::Item item) {
    // The subscription is let go while the preview it watches still exists, because the next line
    // destroys that preview by replacing it.
    previewChanged_ = {};
    preview_ = make_(std::move(item));
    previewChanged_ = preview_->revision.observe([this] { emit changed(); });
    emit changed();
}

void FollowUpReminderFacade::close() {
    // A busy preview stays, also when the window's facade calls this on hiding, so a running
    // attempt keeps the object that shows its outcome.
    if (!preview_ || preview_->busy()) return;
    previewChanged_ = {};
    preview_.reset();
    emit changed();
}

void FollowUpReminderFacade::add() {
    if (preview_) preview_->add();
}

QString FollowUpReminderFacade::title() const { return preview_ ? qtString(preview_->title()) : QString(); }
QString FollowUpReminderFacade::statement() const { return preview_ ? qtString(preview_->payload().title) : QString(); }

QString FollowUpReminderFacade::owner() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    return details && details->owner ? qtString(*details->owner) : QString();
}

QString FollowUpReminderFacade::waitingOn() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    return details && details->waitingOn ? qtString(*details->waitingOn) : QString();
}

QString FollowUpReminderFacade::due() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    if (!details || !details->dueDay) return {};
    // The due day is stored as text. When it can't be turned into a local date, the stored text
    // itself is shown instead of an empty field.
    const std::optional<Timestamp> day = FollowUpDay::localDate(*details->dueDay, TimeZone::current());
    return qtString(day ? dates_.format(*day) : *details->dueDay);
}

QString FollowUpReminderFacade::status() const {
    if (!preview_) return {};
    return preview_->item().completed ? QStringLiteral("Completed") : QStringLiteral("Pending");
}

QString FollowUpReminderFacade::source() const {
    if (!preview_) return {};
    return qtString("Source: " + OutsideText::isolated(preview_->item().meeting->title) + " \u00B7 " +
                    preview_->item().passageTime());
}

QString FollowUpReminderFacade::destination() const { return qtString(FollowUpReminderPreview::destination); }
QString FollowUpReminderFacade::separate() const { return qtString(FollowUpReminderPreview::separate); }

QString FollowUpReminderFacade::result() const {
    return preview_ && preview_->result() ? qtString(preview_->result()->message()) : QString();
}

QString FollowUpReminderFacade::error() const {
    return preview_ && preview_->error() ? qtString(*preview_->error()) : QString();
}

QString FollowUpReminderFacade::actionLabel() const { return preview_ ? qtString(preview_->actionLabel()) : QString(); }

}  // namespace nolt
