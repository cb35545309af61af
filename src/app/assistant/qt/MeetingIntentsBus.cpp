#include "app/assistant/qt/MeetingIntentsBus.h"

#include <QDBusConnection>
#include <QDBusMetaType>

#include "platform/instance/qt/DBusCaller.h"

namespace nolt {

namespace {

QList<QVariantMap> entities(const std::vector<MeetingIntentService::Entity>& meetings) {
    QList<QVariantMap> list;
    for (const MeetingIntentService::Entity& meeting : meetings) {
        list.push_back({{QStringLiteral("id"), QString::fromStdString(meeting.id)},
                        {QStringLiteral("title"), QString::fromStdString(meeting.title)},
                        {QStringLiteral("date"), QString::fromStdString(meeting.date)},
                        {QStringLiteral("link"), QString::fromStdString(meeting.link)}});
    }
    return list;
}

}  // namespace

MeetingIntentsBus::MeetingIntentsBus(MeetingIntentService& service, QObject* parent)
    : QObject(parent), service_(service) {
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

bool MeetingIntentsBus::publish() {
    return QDBusConnection::sessionBus().registerObject(QString::fromLatin1(objectPath), this,
                                                        QDBusConnection::ExportScriptableSlots);
}

QString MeetingIntentsBus::answered(const MeetingIntentService::Answer& answer, QList<QVariantMap>* meetings) {
    if (answer.refusal) {
        sendErrorReply(QString::fromLatin1(refusedError), QString::fromStdString(*answer.refusal));
        return {};
    }
    if (meetings) *meetings = entities(answer.meetings);
    return QString::fromStdString(answer.dialog);
}

QString MeetingIntentsBus::StartNotes(const QString& title, QList<QVariantMap>& meetings) {
    if (!DBusCaller::isThisUser(*this)) return {};
    const std::optional<std::string> given =
        title.trimmed().isEmpty() ? std::nullopt : std::optional<std::string>(title.trimmed().toStdString());
    return answered(service_.startNotes(given), &meetings);
}

QString MeetingIntentsBus::StopNotes(QList<QVariantMap>& meetings) {
    if (!DBusCaller::isThisUser(*this)) return {};
    return answered(service_.stopNotes(), &meetings);
}

QString MeetingIntentsBus::GetRecentMeetings(int limit, QList<QVariantMap>& meetings) {
    if (!DBusCaller::isThisUser(*this)) return {};
    return answered(service_.recentMeetings(limit), &meetings);
}

QString MeetingIntentsBus::GetMeetingNotes(const QString& meetingID) {
    if (!DBusCaller::isThisUser(*this)) return {};
    return answered(service_.notes(meetingID.toStdString()), nullptr);
}

QString MeetingIntentsBus::OpenMeeting(const QString& meetingID, QList<QVariantMap>& meetings) {
    if (!DBusCaller::isThisUser(*this)) return {};
    return answered(service_.openMeeting(meetingID.toStdString()), &meetings);
}

}  // namespace nolt
