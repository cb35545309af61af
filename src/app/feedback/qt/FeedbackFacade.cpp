/*
 * Presents the feedback window to a Qt view and passes the person's input back to it. Changes of
 * the observed values come out as one changed() signal, after which the view can read the getters
 * again; a request to open has its own signal. The getters work from the window's current state,
 * so no second copy of the form has to be kept in step. Most actions pass straight through, but a
 * kind index and a send are checked first.
 */
#include "app/feedback/qt/FeedbackFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

namespace {

// The order must match the enum's values: setKindIndex() looks a kind up here, while kindIndex()
// casts the enum to a number. Index 1 sets the idea kind and has to read back as 1. kinds() lists
// the names in this order too.
constexpr FeedbackKind kKinds[] = {FeedbackKind::problem, FeedbackKind::idea, FeedbackKind::question};

}  // namespace

// Keeps a reference, so the window must outlive the facade. A new published value that the view
// shows needs its own subscription here, or the view is not told when it changes.
FeedbackFacade::FeedbackFacade(FeedbackWindow& window, QObject* parent) : QObject(parent), window_(window) {
    auto notify = [this] { emit changed(); };
    subscriptions_ += window_.kind.observe(notify);
    subscriptions_ += window_.message.observe(notify);
    subscriptions_ += window_.replyEmail.observe(notify);
    subscriptions_ += window_.includeDetails.observe(notify);
    subscriptions_ += window_.attachLog.observe(notify);
    subscriptions_ += window_.includePassageText.observe(notify);
    subscriptions_ += window_.logLines.observe(notify);
    subscriptions_ += window_.passage().observe(notify);
    subscriptions_ += window_.notice.observe(notify);
    subscriptions_ += window_.noMailApp.observe(notify);
    subscriptions_ += window_.sender().sending.observe(notify);
    subscriptions_ += window_.sender().receipt.observe(notify);
    subscriptions_ += window_.sender().error.observe(notify);
    // Kept apart from changed(), so that typing or a finished send does not ask for the window to
    // be shown.
    subscriptions_ += window_.openRequests.observe([this] { emit openRequested(); });
}

QStringList FeedbackFacade::kinds() const {
    QStringList list;
    for (FeedbackKind kind : kKinds) list << qtString(FeedbackKinds::text(kind));
    return list;
}

int FeedbackFacade::kindIndex() const { return static_cast<int>(window_.kind.get()); }

void FeedbackFacade::setKindIndex(int index) {
    // Other numbers are ignored, such as the -1 a Qt combo box gives when nothing is selected.
    if (index >= 0 && index < 3) window_.setKind(kKinds[index]);
}

QString FeedbackFacade::placeholder() const {
    switch (window_.kind.get()) {
        case FeedbackKind::problem:
            return QStringLiteral("What happened, and what did you expect? Steps to repeat it help most.");
        case FeedbackKind::idea: return QStringLiteral("What would make Nolt better for you?");
        case FeedbackKind::question: return QStringLiteral("What would you like to know?");
    }
    return {};
}

QString FeedbackFacade::message() const { return qtString(window_.message.get()); }
void FeedbackFacade::setMessage(const QString& value) { window_.setMessage(value.toStdString()); }
QString FeedbackFacade::replyEmail() const { return qtString(window_.replyEmail.get()); }
void FeedbackFacade::setReplyEmail(const QString& value) { window_.setReplyEmail(value.toStdString()); }
bool FeedbackFacade::includeDetails() const { return window_.includeDetails.get(); }
void FeedbackFacade::setIncludeDetails(bool on) { window_.setIncludeDetails(on); }
bool FeedbackFacade::attachLog() const { return window_.attachLog.get(); }
void FeedbackFacade::setAttachLog(bool on) { window_.setAttachLog(on); }

// Built from the same report() that send() uses, so the preview follows the current snapshot.
// Empty until the window was first shown.
QString FeedbackFacade::systemDetails() const {
    const std::optional<FeedbackReport> report = window_.report();
    return report ? qtString(report->systemDetails()) : QString();
}

bool FeedbackFacade::hasPassage() const { return window_.passage().get().has_value(); }
bool FeedbackFacade::includePassageText() const { return window_.includePassageText.get(); }
void FeedbackFacade::setIncludePassageText(bool on) { window_.setIncludePassageText(on); }

// report() adds the hints only together with the passage's words, so while those are switched off
// the text says that the hints stay behind as well.
QString FeedbackFacade::passageHints() const {
    const std::optional<PassageFeedbackContext>& passage = window_.passage().get();
    const std::optional<std::string> hints = passage ? passage->hintsDescription() : std::nullopt;
    if (!hints) return {};
    return qtString(*hints) +
           (window_.includePassageText.get() ? QString() : QStringLiteral(" (sent only with the words)"));
}

QString FeedbackFacade::logText() const {
    const std::vector<std::string>& lines = window_.logLines.get();
    if (lines.empty()) return QStringLiteral("Nothing logged yet.");
    QStringList shown;
    for (const std::string& line : lines) shown << qtString(line);
    return shown.join(QLatin1Char('\n'));
}

QString FeedbackFacade::logSummary() const {
    // Counts the lines actually read: a log of 12 events gives 12, not the preview's limit of 40.
    return QStringLiteral("The last %1 events, newest last.").arg(window_.logLines.get().size());
}

QString FeedbackFacade::explanation() const {
    return QStringLiteral("Send feedback sends your message and selected details securely to ") +
           qtString(window_.supportAddress()) +
           QStringLiteral(
               " through Nolt. You can also use Open Email. The diagnostic log contains events, counts and "
               "error codes, never titles, transcripts, notes or names. Audio is never attached "
               "automatically; export a clip separately if you choose to share it.");
}

bool FeedbackFacade::sending() const { return window_.sender().sending.get(); }
bool FeedbackFacade::canSend() const { return window_.canSend(); }

// No failure gives an empty text.
QString FeedbackFacade::errorText() const { return qtString(window_.sender().error.get().value_or("")); }

QString FeedbackFacade::receiptText() const {
    const std::optional<UUID>& receipt = window_.sender().receipt.get();
    return receipt ? qtString(receiptSentence) + qtString(receipt->text()) : QString();
}

// The missing mail app comes before any notice, and openEmail() clears the notice in that case.
QString FeedbackFacade::noticeText() const {
    if (window_.noMailApp.get()) {
        return QStringLiteral("No mail app opened. Use Copy to Clipboard and send it to ") +
               qtString(window_.supportAddress()) + QStringLiteral(" from your email.");
    }
    return qtString(window_.notice.get().value_or(""));
}

bool FeedbackFacade::noticeIsWarning() const { return window_.noMailApp.get(); }

void FeedbackFacade::shown() {
    window_.shown();
    // The snapshot is not a published value, so without this signal the view could keep showing
    // old system details.
    emit changed();
}

void FeedbackFacade::closed() {
    window_.closed();
    emit changed();
}

void FeedbackFacade::showLog() { window_.showLog(); }

void FeedbackFacade::send() {
    // Asked again here because the window's own send() does not test for blank text or an earlier
    // receipt.
    if (window_.canSend()) window_.send();
}

// Copying and mailing do not ask canSend(), so they also work while a send runs or after one was
// accepted.
void FeedbackFacade::copy() { window_.copy(); }
void FeedbackFacade::openEmail() { window_.openEmail(); }

void FeedbackFacade::openTroubleshooting() { window_.openTroubleshooting(); }

void FeedbackFacade::revealLogs() { window_.revealLogs(); }

}  // namespace nolt
