#include "ClaimReviewFacade.h"

#include "core/text/Whitespace.h"

namespace nolt {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ClaimReviewFacade::ClaimReviewFacade(ClaimReviewSheet& sheet, QObject* parent) : QObject(parent), sheet_(sheet) {
    subscriptions_ = sheet_.observe([this] { emit changed(); });
}

QString ClaimReviewFacade::title() const { return q(ClaimReviewSheet::title); }
QString ClaimReviewFacade::meetingID() const {
    const std::optional<UUID>& id = sheet_.state.get().meetingID;
    return id ? q(id->text()) : QString();
}

QString ClaimReviewFacade::counter() const { return q(sheet_.counter()); }
QString ClaimReviewFacade::progressName() const { return q(sheet_.progressName()); }

QString ClaimReviewFacade::kindLabel() const {
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item ? q(EvidenceClaim::title(item->kind)) : QString();
}

bool ClaimReviewFacade::edited() const {
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item && item->edited;
}

QString ClaimReviewFacade::outcomeLabel() const { return q(sheet_.outcomeLabel()); }

QString ClaimReviewFacade::statement() const {
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item ? q(item->text) : QString();
}

QString ClaimReviewFacade::quoteHint() const { return q(sheet_.quoteHint()); }
QString ClaimReviewFacade::hedgeHint() const { return q(sheet_.hedgeHint()); }
QString ClaimReviewFacade::noPassageText() const { return q(ClaimReviewSheet::noPassage); }
QString ClaimReviewFacade::passageHeading() const { return q(sheet_.passageHeading()); }

QString ClaimReviewFacade::passageText() const {
    const std::optional<ClaimPassage> passage = sheet_.currentPassage();
    return passage ? q("“" + passage->segment.text + "”") : QString();
}

QString ClaimReviewFacade::confirmTitle() const { return q(sheet_.confirmTitle()); }
QString ClaimReviewFacade::confirmHelp() const { return q(sheet_.confirmHelp()); }
QString ClaimReviewFacade::editText() const { return q(sheet_.state.get().editText); }
void ClaimReviewFacade::setEditText(const QString& text) { sheet_.setEditText(text.toStdString()); }
bool ClaimReviewFacade::canSaveEdit() const { return !Whitespace::isBlank(sheet_.state.get().editText); }
QString ClaimReviewFacade::editHint() const { return q(ClaimReviewSheet::editHint); }
QString ClaimReviewFacade::keyHint() const { return q(ClaimReviewSheet::keyHint); }
QString ClaimReviewFacade::summaryHeading() const { return q(sheet_.summaryHeading()); }
QString ClaimReviewFacade::alsoReviewTitle() const { return q(sheet_.alsoReviewTitle()); }
QString ClaimReviewFacade::recap() const { return q(sheet_.recap()); }

}  // namespace nolt
