// The "Send Feedback" window's face for QML (App.feedback) over FeedbackWindow: its fields, the
// sender's progress and outcome as sentences, and its actions. `openRequested` asks the view to
// show the window and bring it forward.
//
// Main thread; the window must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/feedback/FeedbackWindow.h"

namespace nolt {

class FeedbackFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.feedback.")
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
    Q_PROPERTY(int kindIndex READ kindIndex WRITE setKindIndex NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QString replyEmail READ replyEmail WRITE setReplyEmail NOTIFY changed)
    Q_PROPERTY(bool includeDetails READ includeDetails WRITE setIncludeDetails NOTIFY changed)
    Q_PROPERTY(bool attachLog READ attachLog WRITE setAttachLog NOTIFY changed)
    Q_PROPERTY(QString systemDetails READ systemDetails NOTIFY changed)
    Q_PROPERTY(bool hasPassage READ hasPassage NOTIFY changed)
    Q_PROPERTY(bool includePassageText READ includePassageText WRITE setIncludePassageText NOTIFY changed)
    Q_PROPERTY(QString passageHints READ passageHints NOTIFY changed)
    Q_PROPERTY(QString logText READ logText NOTIFY changed)
    Q_PROPERTY(QString logSummary READ logSummary NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString receiptText READ receiptText NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool noticeIsWarning READ noticeIsWarning NOTIFY changed)

public:
    static constexpr std::string_view receiptSentence =
        "Report accepted for delivery to Nolt support. Thank you. Report ID: ";

    explicit FeedbackFacade(FeedbackWindow& window, QObject* parent = nullptr);

    QStringList kinds() const;
    int kindIndex() const;
    void setKindIndex(int index);
    QString placeholder() const;
    QString message() const;
    void setMessage(const QString& text);
    QString replyEmail() const;
    void setReplyEmail(const QString& text);
    bool includeDetails() const;
    void setIncludeDetails(bool on);
    bool attachLog() const;
    void setAttachLog(bool on);
    QString systemDetails() const;
    bool hasPassage() const;
    bool includePassageText() const;
    void setIncludePassageText(bool on);
    // The passage's spelling hints, said to go only with its words while those are left out.
    QString passageHints() const;
    // The log preview's lines, or "Nothing logged yet."; and "The last N events, newest last."
    QString logText() const;
    QString logSummary() const;
    QString explanation() const;
    bool sending() const;
    bool canSend() const;
    QString errorText() const;
    QString receiptText() const;
    QString noticeText() const;
    bool noticeIsWarning() const;

    Q_INVOKABLE void shown();
    Q_INVOKABLE void closed();
    Q_INVOKABLE void showLog();
    Q_INVOKABLE void send();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void openEmail();
    Q_INVOKABLE void openTroubleshooting();
    Q_INVOKABLE void revealLogs();

signals:
    void changed();
    void openRequested();

private:
    FeedbackWindow& window_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
