// The questions sheet's QML face (App.meetingQuestions): whether it is open, its texts, the
// exchanges and each one's sources as lists, the draft, whether a question may be sent or is
// being answered, this meeting's error, and asking, deleting, playing and opening. Dates are
// written in the person's locale. Every property changes with changed().
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>

#include "MeetingQuestionListModels.h"
#include "app/base/Subscriptions.h"
#include "app/review/MeetingQuestionsSheet.h"

namespace nolt {

class MeetingQuestionsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingQuestions.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyDescription READ emptyDescription CONSTANT)
    Q_PROPERTY(QString caution READ caution CONSTANT)
    Q_PROPERTY(QString noCitation READ noCitation CONSTANT)
    Q_PROPERTY(QString providerNotice READ providerNotice NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(bool canAsk READ canAsk NOTIFY changed)
    Q_PROPERTY(nolt::MeetingQuestionListModel* exchanges READ exchanges CONSTANT)

public:
    explicit MeetingQuestionsFacade(MeetingQuestionsSheet& sheet, QObject* parent = nullptr);

    bool open() const { return sheet_.open(); }
    QString title() const;
    QString subtitle() const;
    bool hasMeeting() const { return sheet_.meeting() != nullptr; }
    QString emptyTitle() const;
    QString emptyDescription() const;
    QString caution() const;
    QString noCitation() const;
    QString providerNotice() const;
    QString error() const;
    QString draft() const;
    void setDraft(const QString& text) { sheet_.draft.set(text.toStdString()); }
    bool asking() const { return sheet_.isAsking(); }
    bool canAsk() const { return sheet_.canAsk(); }
    MeetingQuestionListModel* exchanges() { return &exchanges_; }

    // The sources of the exchange `questionID`; empty for an unknown one.
    Q_INVOKABLE nolt::AnswerSourceListModel* sources(const QString& questionID);
    Q_INVOKABLE void submit() { sheet_.submit(); }
    Q_INVOKABLE void removeQuestion(const QString& questionID);
    Q_INVOKABLE void act(const QString& questionID, int number);
    Q_INVOKABLE void close() { sheet_.close(); }

signals:
    void changed();

private:
    void refresh();

    MeetingQuestionsSheet& sheet_;
    MeetingQuestionListModel exchanges_;
    std::map<std::string, std::unique_ptr<AnswerSourceListModel>> sources_;
    AnswerSourceListModel none_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
