#include "app/feedback/qt/FeedbackFacade.h"

namespace nolt {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

constexpr FeedbackKind kKinds[] = {FeedbackKind::problem, FeedbackKind::idea, FeedbackKind::question};

}  // namespace

FeedbackFacade::FeedbackFacade(FeedbackWindow& window, Hooks hooks, QObject* parent)
    : QObject(parent), window_(window), hooks_(std::move(hooks)) {
    auto notify = [this] { emit changed(); };
    subscriptions_ += window_.kind.observe(notify);
    subscriptions_ += window_.message.observe(notify);
    subscriptions_ += window_.replyEmail.observe(notify);
    subscriptions_ += window_.includeDetails.observe(notify);
    subscriptions_ += window_.attachLog.observe(notify);
    subscriptions_ += window_.notice.observe(notify);
    subscriptions_ += window_.noMailApp.observe(notify);
    subscriptions_ += window_.sender().sending.observe(notify);
    subscriptions_ += window_.sender().receipt.observe(notify);
    subscriptions_ += window_.sender().error.observe(notify);
    subscriptions_ += window_.openRequests.observe([this] { emit openRequested(); });
}

QStringList FeedbackFacade::kinds() const {
    QStringList list;
    for (FeedbackKind kind : kKinds) list << text(FeedbackKinds::text(kind));
    return list;
}

int FeedbackFacade::kindIndex() const { return static_cast<int>(window_.kind.get()); }

void FeedbackFacade::setKindIndex(int index) {
    if (index >= 0 && index < 3) window_.setKind(kKinds[index]);
}

QString FeedbackFacade::placeholder() const {
    switch (window_.kind.get()) {
        case FeedbackKind::problem: return QStringLiteral("What happened, and what did you expect? Steps to repeat it help most.");
        case FeedbackKind::idea: return QStringLiteral("What would make Nolt better for you?");
        case FeedbackKind::question: return QStringLiteral("What would you like to know?");
    }
    return {};
}

QString FeedbackFacade::message() const { return text(window_.message.get()); }
void FeedbackFacade::setMessage(const QString& value) { window_.setMessage(value.toStdString()); }
QString FeedbackFacade::replyEmail() const { return text(window_.replyEmail.get()); }
void FeedbackFacade::setReplyEmail(const QString& value) { window_.setReplyEmail(value.toStdString()); }
bool FeedbackFacade::includeDetails() const { return window_.includeDetails.get(); }
void FeedbackFacade::setIncludeDetails(bool on) { window_.setIncludeDetails(on); }
bool FeedbackFacade::attachLog() const { return window_.attachLog.get(); }
void FeedbackFacade::setAttachLog(bool on) { window_.setAttachLog(on); }

QString FeedbackFacade::systemDetails() const {
    const std::optional<FeedbackReport> report = window_.report();
    return report ? text(report->systemDetails()) : QString();
}

QString FeedbackFacade::explanation() const {
    return QStringLiteral("Send feedback sends your message and selected details securely to ") +
           text(window_.supportAddress()) +
           QStringLiteral(" through Nolt. You can also use Open Email. The diagnostic log contains events, counts and "
                          "error codes, never titles, transcripts, notes or names. Audio is never attached "
                          "automatically; export a clip separately if you choose to share it.");
}

bool FeedbackFacade::sending() const { return window_.sender().sending.get(); }
bool FeedbackFacade::canSend() const { return window_.canSend(); }

QString FeedbackFacade::errorText() const { return text(window_.sender().error.get().value_or("")); }

QString FeedbackFacade::receiptText() const {
    const std::optional<UUID>& receipt = window_.sender().receipt.get();
    return receipt ? text(receiptSentence) + text(receipt->text()) : QString();
}

QString FeedbackFacade::noticeText() const {
    if (window_.noMailApp.get()) {
        return QStringLiteral("No mail app opened. Use Copy to Clipboard and send it to ") +
               text(window_.supportAddress()) + QStringLiteral(" from your email.");
    }
    return text(window_.notice.get().value_or(""));
}

bool FeedbackFacade::noticeIsWarning() const { return window_.noMailApp.get(); }

void FeedbackFacade::shown() {
    window_.shown();
    emit changed();
}

void FeedbackFacade::send() {
    if (window_.canSend()) window_.send();
}

void FeedbackFacade::copy() { window_.copy(); }
void FeedbackFacade::openEmail() { window_.openEmail(); }

void FeedbackFacade::openTroubleshooting() {
    if (hooks_.openTroubleshooting) hooks_.openTroubleshooting();
}

void FeedbackFacade::revealLogs() {
    if (hooks_.revealLogs) hooks_.revealLogs();
}

}  // namespace nolt
