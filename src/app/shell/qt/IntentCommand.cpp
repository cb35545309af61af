#include "app/shell/qt/IntentCommand.h"

#include <cstdio>
#include <string_view>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>
#include <QVariantMap>

#include "app/assistant/MeetingIntentService.h"
#include "app/assistant/qt/MeetingIntentsBus.h"
#include "platform/instance/qt/DBusAppInstance.h"

namespace nolt::IntentCommand {

namespace {

// Stopping waits for the recording to be saved.
constexpr int answerTimeoutMilliseconds = 120000;

void printMeetings(const QVariant& value) {
    QList<QVariantMap> meetings;
    if (value.canConvert<QDBusArgument>()) {
        value.value<QDBusArgument>() >> meetings;
    } else {
        meetings = value.value<QList<QVariantMap>>();
    }
    for (const QVariantMap& meeting : meetings) {
        std::printf("%s\t%s\t%s\n", meeting.value(QStringLiteral("title")).toString().toUtf8().constData(),
                    meeting.value(QStringLiteral("date")).toString().toUtf8().constData(),
                    meeting.value(QStringLiteral("link")).toString().toUtf8().constData());
    }
}

}  // namespace

bool isVerb(int argc, char** argv) {
    if (argc < 2) return false;
    const std::string_view verb = argv[1];
    return verb == "start-notes" || verb == "stop-notes" || verb == "recent-meetings" || verb == "meeting-notes" ||
           verb == "open-meeting";
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<QList<QVariantMap>>();
    const std::string_view verb = argv[1];
    const QString argument = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QString method;
    QVariantList arguments;
    if (verb == "start-notes") {
        method = QStringLiteral("StartNotes");
        arguments << argument;
    } else if (verb == "stop-notes") {
        method = QStringLiteral("StopNotes");
    } else if (verb == "meeting-notes") {
        method = QStringLiteral("GetMeetingNotes");
        arguments << argument;
    } else if (verb == "open-meeting") {
        method = QStringLiteral("OpenMeeting");
        arguments << argument;
    } else {
        method = QStringLiteral("GetRecentMeetings");
        arguments << (argument.isEmpty() ? 10 : argument.toInt());
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(DBusAppInstance::serviceName), QString::fromLatin1(MeetingIntentsBus::objectPath),
        QString::fromLatin1(MeetingIntentsBus::interfaceName), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const bool refused = reply.errorName() == QLatin1String(MeetingIntentsBus::refusedError);
        const QString sentence =
            refused ? reply.errorMessage() : QString::fromUtf8(MeetingIntentService::notReady.data(),
                                                              static_cast<qsizetype>(MeetingIntentService::notReady.size()));
        std::fprintf(stderr, "%s\n", sentence.toUtf8().constData());
        return 1;
    }
    const QList<QVariant> values = reply.arguments();
    if (!values.isEmpty()) std::printf("%s\n", values.first().toString().toUtf8().constData());
    if (values.size() > 1) printMeetings(values[1]);
    return 0;
}

}  // namespace nolt::IntentCommand
