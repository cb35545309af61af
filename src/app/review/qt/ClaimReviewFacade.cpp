/*
 * Turns the sheet's state into the strings QML shows. Nothing is cached here: a getter asks the
 * sheet again at each read, and a change reported by the sheet becomes one changed() signal, after
 * which QML reads the properties anew. A missing meeting, statement or passage becomes an empty
 * string, so QML needs no null handling for them.
 */
#include "ClaimReviewFacade.h"

#include "app/base/qt/QtString.h"
#include "core/text/Whitespace.h"

namespace nolt {

ClaimReviewFacade::ClaimReviewFacade(ClaimReviewSheet& sheet, QObject* parent) : QObject(parent), sheet_(sheet) {
    // The callback captures this, so the subscription is kept in a member of the facade and not
    // beyond it.
    subscriptions_ = sheet_.observe([this] { emit changed(); });
}

// A static text of the sheet, like those of noPassageText(), editHint() and keyHint(), so these
// four properties are CONSTANT and need no notification.
QString ClaimReviewFacade::title() const { return qtString(ClaimReviewSheet::title); }
QString ClaimReviewFacade::meetingID() const {
    const std::optional<UUID>& id = sheet_.state.get().meetingID;
    return id ? qtString(id->text()) : QString();
}

QString ClaimReviewFacade::counter() const { return qtString(sheet_.counter()); }
QString ClaimReviewFacade::progressName() const { return qtString(sheet_.progressName()); }

QString ClaimReviewFacade::kindLabel() const {
    // Null when no statement is under review, for instance once the review is complete; the label
    // is then empty.
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item ? qtString(EvidenceClaim::title(item->kind)) : QString();
}

bool ClaimReviewFacade::edited() const {
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item && item->edited;
}

QString ClaimReviewFacade::outcomeLabel() const { return qtString(sheet_.outcomeLabel()); }

QString ClaimReviewFacade::statement() const {
    const ClaimReviewQueue::Item* item = sheet_.current();
    return item ? qtString(item->text) : QString();
}

QString ClaimReviewFacade::quoteHint() const { return qtString(sheet_.quoteHint()); }
QString ClaimReviewFacade::hedgeHint() const { return qtString(sheet_.hedgeHint()); }
QString ClaimReviewFacade::noPassageText() const { return qtString(ClaimReviewSheet::noPassage); }
QString ClaimReviewFacade::passageHeading() const { return qtString(sheet_.passageHeading()); }

QString ClaimReviewFacade::passageText() const {
    const std::optional<ClaimPassage> passage = sheet_.currentPassage();
    // The curly quotes are added here, after the test, so a missing passage gives an empty string
    // and not a pair of empty quotes.
    return passage ? qtString("“" + passage->segment.text + "”") : QString();
}

QString ClaimReviewFacade::confirmTitle() const { return qtString(sheet_.confirmTitle()); }
QString ClaimReviewFacade::confirmHelp() const { return qtString(sheet_.confirmHelp()); }
QString ClaimReviewFacade::editText() const { return qtString(sheet_.state.get().editText); }
void ClaimReviewFacade::setEditText(const QString& text) { sheet_.setEditText(text.toStdString()); }
// Judges the text being typed: spaces alone cannot be saved. It informs QML and blocks nothing
// itself, as saveEdit() goes straight to the sheet.
bool ClaimReviewFacade::canSaveEdit() const { return !Whitespace::isBlank(sheet_.state.get().editText); }
QString ClaimReviewFacade::editHint() const { return qtString(ClaimReviewSheet::editHint); }
QString ClaimReviewFacade::keyHint() const { return qtString(ClaimReviewSheet::keyHint); }
QString ClaimReviewFacade::summaryHeading() const { return qtString(sheet_.summaryHeading()); }
QString ClaimReviewFacade::alsoReviewTitle() const { return qtString(sheet_.alsoReviewTitle()); }
QString ClaimReviewFacade::recap() const { return qtString(sheet_.recap()); }

}  // namespace nolt
