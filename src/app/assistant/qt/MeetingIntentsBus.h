// Nolt's actions on the session bus: the interface "app.nolt.Nolt.Intents" on
// "/app/nolt/Nolt/Intents", whose methods answer with one sentence for the person and the meetings
// concerned (each an a{sv} of "id", "title", "date" and "link"), or fail with the error
// "app.nolt.Nolt.Error.Refused" and the refusal's sentence. Only this user's programs are obeyed.
//
// Main thread; the service must outlive the object.
#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "app/assistant/MeetingIntentService.h"


namespace nolt {


class MeetingIntentsBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.nolt.Nolt.Intents")

public:
    static constexpr const char* objectPath = "/app/nolt/Nolt/Intents";
    static constexpr const char* interfaceName = "app.nolt.Nolt.Intents";
    static constexpr const char* refusedError = "app.nolt.Nolt.Error.Refused";

    explicit MeetingIntentsBus(MeetingIntentService& service, QObject* parent = nullptr);
    // Exports the object on the session bus; false without one.
    bool publish();

public slots:
    Q_SCRIPTABLE QString StartNotes(const QString& title, QList<QVariantMap>& meetings);
    Q_SCRIPTABLE QString StopNotes(QList<QVariantMap>& meetings);
    Q_SCRIPTABLE QString GetRecentMeetings(int limit, QList<QVariantMap>& meetings);
    // The notes as Markdown.
    Q_SCRIPTABLE QString GetMeetingNotes(const QString& meetingID);
    Q_SCRIPTABLE QString OpenMeeting(const QString& meetingID, QList<QVariantMap>& meetings);

private:
    // The answer's sentence, with its meetings in `meetings`; a refusal as the error reply.
    QString answered(const MeetingIntentService::Answer& answer, QList<QVariantMap>* meetings);

    MeetingIntentService& service_;
};

}  // namespace nolt
