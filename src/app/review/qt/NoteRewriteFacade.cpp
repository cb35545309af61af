/*
 * Forwards the rewrite sheet's state to QML and the buttons back to the sheet or its model. The
 * sheet may have no model, so each access to it is guarded: reads then give false or an empty
 * string, and writes and buttons do nothing. One subscription on the sheet turns its notifications
 * into changed().
 */
#include "NoteRewriteFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

NoteRewriteFacade::NoteRewriteFacade(NoteRewriteSheet& sheet, QObject* parent) : QObject(parent), sheet_(sheet) {
    subscriptions_ = sheet_.observe([this] { emit changed(); });
}

QString NoteRewriteFacade::original() const { return qtString(sheet_.original()); }
QString NoteRewriteFacade::request() const { return qtString(sheet_.request()); }
void NoteRewriteFacade::setRequest(const QString& text) { sheet_.setRequest(text.toStdString()); }

bool NoteRewriteFacade::running() const { return sheet_.model() && sheet_.model()->running.get(); }
bool NoteRewriteFacade::hasProposal() const { return sheet_.model() && sheet_.model()->proposal.get(); }

QString NoteRewriteFacade::replacement() const {
    // Also covers a missing model, which makes both dereferences below valid.
    if (!hasProposal()) return {};
    return qtString(sheet_.model()->proposal.get()->replacement);
}

void NoteRewriteFacade::setReplacement(const QString& text) {
    if (sheet_.model()) sheet_.model()->setReplacement(text.toStdString());
}

bool NoteRewriteFacade::accepted() const { return sheet_.model() && sheet_.model()->accepted.get(); }

QString NoteRewriteFacade::error() const {
    // Two levels can be empty: the pointer is null without a model, and the optional is empty when
    // the model has no error. Both give an empty string.
    const std::optional<std::string>* error = sheet_.model() ? &sheet_.model()->error.get() : nullptr;
    return error && *error ? qtString(**error) : QString();
}

bool NoteRewriteFacade::canAccept() const {
    // While a request runs this is false, whatever the model's own canAccept() says.
    return sheet_.model() && !sheet_.model()->running.get() && sheet_.model()->canAccept();
}
bool NoteRewriteFacade::canUndo() const { return sheet_.model() && sheet_.model()->canUndo(); }

QString NoteRewriteFacade::providerNotice() const { return qtString(sheet_.providerNotice()); }
QString NoteRewriteFacade::replaceCaption() const { return qtString(sheet_.replaceCaption()); }

void NoteRewriteFacade::preview(int selectionStart, int selectionEnd) {
    // The indexes count UTF-16 units, so one can fall between the two halves of a surrogate pair,
    // as in an emoji. They are snapped against the sheet's original text, the same text QML is
    // given to display.
    sheet_.preview(NoteRewriteSelection::snapped(sheet_.original(), selectionStart, selectionEnd));
}

void NoteRewriteFacade::cancel() {
    if (sheet_.model()) sheet_.model()->cancel();
}
void NoteRewriteFacade::accept() {
    if (sheet_.model()) sheet_.model()->accept();
}
void NoteRewriteFacade::undo() {
    if (sheet_.model()) sheet_.model()->undoAccept();
}

}  // namespace nolt
