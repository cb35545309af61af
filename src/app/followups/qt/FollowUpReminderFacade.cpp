#include "app/followups/qt/FollowUpReminderFacade.h"

#include "app/followups/FollowUpDay.h"
#include "core/text/TimeZone.h"

namespace nolt {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FollowUpReminderFacade::FollowUpReminderFacade(MakePreview make, const FollowUpReminderExport& exporter,
                                               QObject* parent)
    : QObject(parent),
      make_(std::move(make)),
      dates_(DateFormatter::forUse(DateFormatter::Use::day)) {
    exporterChanged_ += exporter.busyTokens().observe([this] { emit changed(); });
    exporterChanged_ += exporter.receiptRevision().observe([this] { emit changed(); });
}

void FollowUpReminderFacade::open(ReviewedFollowUps::Item item) {
    previewChanged_ = {};
    preview_ = make_(std::move(item));
    previewChanged_ = preview_->revision.observe([this] { emit changed(); });
    emit changed();
}

void FollowUpReminderFacade::close() {
    if (!preview_ || preview_->busy()) return;
    previewChanged_ = {};
    preview_.reset();
    emit changed();
}

void FollowUpReminderFacade::add() {
    if (preview_) preview_->add();
}

QString FollowUpReminderFacade::title() const { return preview_ ? q(preview_->title()) : QString(); }
QString FollowUpReminderFacade::statement() const { return preview_ ? q(preview_->payload().title) : QString(); }

QString FollowUpReminderFacade::owner() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    return details && details->owner ? q(*details->owner) : QString();
}

QString FollowUpReminderFacade::waitingOn() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    return details && details->waitingOn ? q(*details->waitingOn) : QString();
}

QString FollowUpReminderFacade::due() const {
    const std::optional<FollowUpDetails> details = preview_ ? preview_->item().details() : std::nullopt;
    if (!details || !details->dueDay) return {};
    const std::optional<Timestamp> day = FollowUpDay::localDate(*details->dueDay, TimeZone::current());
    return q(day ? dates_.format(*day) : *details->dueDay);
}

QString FollowUpReminderFacade::status() const {
    if (!preview_) return {};
    return preview_->item().completed ? QStringLiteral("Completed") : QStringLiteral("Pending");
}

QString FollowUpReminderFacade::source() const {
    if (!preview_) return {};
    return q("Source: " + preview_->item().meeting->title + " \u00B7 " + preview_->item().passageTime());
}

QString FollowUpReminderFacade::destination() const { return q(FollowUpReminderPreview::destination); }
QString FollowUpReminderFacade::separate() const { return q(FollowUpReminderPreview::separate); }

QString FollowUpReminderFacade::result() const {
    return preview_ && preview_->result() ? q(preview_->result()->message()) : QString();
}

QString FollowUpReminderFacade::error() const {
    return preview_ && preview_->error() ? q(*preview_->error()) : QString();
}

QString FollowUpReminderFacade::actionLabel() const { return preview_ ? q(preview_->actionLabel()) : QString(); }

}  // namespace nolt
