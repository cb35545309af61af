// Nolt's actions on the session bus: the interface "app.nolt.Nolt.Intents" on
// "/app/nolt/Nolt/Intents", whose methods answer with one sentence for the person and the meetings
// concerned (each an a{sv} of "id", "title", "date", "link", "summary" and "attendees") or the
// statements found (each an a{sv} of "id", "text", "kind", "verification", "isConfirmed",
// "meeting" and, when confirmed, "sourceTime" and "sourcePassage"), or fail with the error
// "app.nolt.Nolt.Error.Refused" and the refusal's sentence. All but StartNotes and StopNotes are
// answered later, once the library has been read on a worker, so the window never waits for
// them. Only this user's programs are obeyed.
//
// Main thread; the loop and the service must outlive the object.
#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "app/assistant/MeetingIntentService.h"
#include "core/async/TaskScope.h"

namespace nolt {

class MeetingIntentsBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.nolt.Nolt.Intents")

public:
    static constexpr const char* objectPath = "/app/nolt/Nolt/Intents";
    static constexpr const char* interfaceName = "app.nolt.Nolt.Intents";
    static constexpr const char* refusedError = "app.nolt.Nolt.Error.Refused";

    MeetingIntentsBus(MainLoop& loop, MeetingIntentService& service, QObject* parent = nullptr);
    // Exports the object on the session bus; false without one.
    bool publish();

public slots:
    Q_SCRIPTABLE QString StartNotes(const QString& title, QList<QVariantMap>& meetings);
    Q_SCRIPTABLE QString StopNotes(QList<QVariantMap>& meetings);
    Q_SCRIPTABLE QString GetRecentMeetings(int limit, QList<QVariantMap>& meetings);
    // The notes as Markdown.
    Q_SCRIPTABLE QString GetMeetingNotes(const QString& meetingID);
    Q_SCRIPTABLE QString OpenMeeting(const QString& meetingID, QList<QVariantMap>& meetings);
    Q_SCRIPTABLE QString SearchMeetings(const QString& query, int limit, QList<QVariantMap>& meetings);
    // `since`: empty, a date ("2026-12-01", from midnight UTC) or an RFC 3339 date and time.
    Q_SCRIPTABLE QString FindDecisions(const QString& query, const QString& since, bool confirmedOnly, int limit,
                                       QList<QVariantMap>& statements);
    Q_SCRIPTABLE QString FindActionItems(const QString& query, const QString& since, bool confirmedOnly, int limit,
                                         QList<QVariantMap>& statements);
    // The transcript as plain text.
    Q_SCRIPTABLE QString GetMeetingTranscript(const QString& meetingID);

private:
    enum class Carries { text, meetings, statements };
    // Answers the call once `operation` has its answer.
    void answerLater(Task<MeetingIntentService::Answer> operation, Carries carries);
    QString findStatements(MeetingIntentService::StatementKind kind, const QString& query, const QString& since,
                           bool confirmedOnly, int limit);

    // The answer's sentence, with its meetings in `meetings`; a refusal as the error reply.
    QString answered(const MeetingIntentService::Answer& answer, QList<QVariantMap>* meetings);

    MeetingIntentService& service_;
    TaskScope tasks_;
};

}  // namespace nolt
