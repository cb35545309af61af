/*
 * Turns a command line into one blocking call on the session bus and prints the answer. isVerb has
 * to accept the line first, since run reads argv[1] without checking that it is there. run then
 * maps the verb to a method name and its arguments, sends them, and prints either a sentence to
 * standard error or the reply's sentence and rows to standard output.
 */
#include "app/shell/qt/IntentCommand.h"

#include <cstdio>
#include <optional>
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

// What search-meetings asks for when it is given no words to look for.
constexpr const char* searchQuestion = "What should Nolt look for?";

// The "text" key tells a statement from a meeting. A key that an item lacks leaves its column
// empty rather than dropping it.
void printMeetings(const QVariant& value) {
    QList<QVariantMap> meetings;
    // A list of maps can come off the bus still marshalled, as a QDBusArgument that has to be
    // streamed out; the other branch takes a value that already has its type.
    if (value.canConvert<QDBusArgument>()) {
        value.value<QDBusArgument>() >> meetings;
    } else {
        meetings = value.value<QList<QVariantMap>>();
    }
    for (const QVariantMap& item : meetings) {
        if (item.contains(QStringLiteral("text"))) {
            // A statement: its text, its verification and its meeting's link.
            const QVariant meeting = item.value(QStringLiteral("meeting"));
            // The inner map sits in a variant of its own, so it can still be marshalled after the
            // outer list has been read.
            const QVariantMap of =
                meeting.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(meeting) : meeting.toMap();
            std::printf("%s\t%s\t%s\n", item.value(QStringLiteral("text")).toString().toUtf8().constData(),
                        item.value(QStringLiteral("verification")).toString().toUtf8().constData(),
                        of.value(QStringLiteral("link")).toString().toUtf8().constData());
            continue;
        }
        std::printf("%s\t%s\t%s\n", item.value(QStringLiteral("title")).toString().toUtf8().constData(),
                    item.value(QStringLiteral("date")).toString().toUtf8().constData(),
                    item.value(QStringLiteral("link")).toString().toUtf8().constData());
    }
}

// The words after the verb, typed with or without quotes, as one text.
QString wordsAfterVerb(int argc, char** argv) {
    QString words;
    for (int i = 2; i < argc; ++i) words += (words.isEmpty() ? "" : " ") + QString::fromLocal8Bit(argv[i]);
    return words;
}

// The words of search-meetings, find-decisions and find-action-items, and the "--since DATE",
// "--confirmed" and "--limit N" among them.
struct Search {
    QString words;
    QString since;
    bool confirmed = false;
    // Unset when not given, so that each verb puts in its own default: 10 for search-meetings, 50
    // for the two find verbs.
    std::optional<int> limit;
};

// Options may stand anywhere among the words: "budget --limit 5 review" gives the words "budget
// review" and the limit 5. An option that takes a value but comes last has none to read, so it is
// kept as a word.
Search searchArguments(int argc, char** argv) {
    Search search;
    for (int i = 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--since" && i + 1 < argc) {
            search.since = QString::fromLocal8Bit(argv[++i]);
        } else if (word == "--limit" && i + 1 < argc) {
            search.limit = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (word == "--confirmed") {
            search.confirmed = true;
        } else {
            search.words += (search.words.isEmpty() ? "" : " ") + QString::fromLocal8Bit(argv[i]);
        }
    }
    return search;
}

}  // namespace

// Keep this list in step with run: a verb accepted here but not handled there would be sent as
// GetRecentMeetings.
bool isVerb(int argc, char** argv) {
    if (argc < 2) return false;
    const std::string_view verb = argv[1];
    return verb == "start-notes" || verb == "stop-notes" || verb == "recent-meetings" || verb == "meeting-notes" ||
           verb == "open-meeting" || verb == "search-meetings" || verb == "find-decisions" ||
           verb == "find-action-items" || verb == "meeting-transcript";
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
        arguments << wordsAfterVerb(argc, argv);
    } else if (verb == "stop-notes") {
        method = QStringLiteral("StopNotes");
    } else if (verb == "meeting-notes") {
        method = QStringLiteral("GetMeetingNotes");
        arguments << argument;
    } else if (verb == "open-meeting") {
        method = QStringLiteral("OpenMeeting");
        arguments << argument;
    } else if (verb == "meeting-transcript") {
        method = QStringLiteral("GetMeetingTranscript");
        arguments << argument;
    } else if (verb == "search-meetings") {
        const Search search = searchArguments(argc, argv);
        // Checked before the bus is touched: "search-meetings --limit 5" has no words left once
        // its option is taken out, so it ends here with status 1.
        if (search.words.trimmed().isEmpty()) {
            std::fprintf(stderr, "%s\n", searchQuestion);
            return 1;
        }
        method = QStringLiteral("SearchMeetings");
        arguments << search.words << search.limit.value_or(10);
    } else if (verb == "find-decisions" || verb == "find-action-items") {
        method = verb == "find-decisions" ? QStringLiteral("FindDecisions") : QStringLiteral("FindActionItems");
        const Search search = searchArguments(argc, argv);
        // The order and types here are the method's signature: text, text, boolean, integer. All
        // four are sent even when an option was left out, and the words may be empty, unlike in a
        // search.
        arguments << search.words << search.since << search.confirmed << search.limit.value_or(50);
    } else {
        method = QStringLiteral("GetRecentMeetings");
        arguments << (argument.isEmpty() ? 10 : argument.toInt());
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(DBusAppInstance::serviceName),
                                                       QString::fromLatin1(MeetingIntentsBus::objectPath),
                                                       QString::fromLatin1(MeetingIntentsBus::interfaceName), method);
    call.setArguments(arguments);
    // Blocks for up to 120 seconds. A timeout or an absent service also comes back as an error
    // message, which the next lines handle.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Only these two errors carry a sentence meant for the person; with any other, the bus's
        // own text is replaced by the notReady sentence.
        const bool refused = reply.errorName() == QLatin1String(MeetingIntentsBus::refusedError) ||
                             reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs");
        const QString sentence = refused
                                     ? reply.errorMessage()
                                     : QString::fromUtf8(MeetingIntentService::notReady.data(),
                                                         static_cast<qsizetype>(MeetingIntentService::notReady.size()));
        std::fprintf(stderr, "%s\n", sentence.toUtf8().constData());
        return 1;
    }
    const QList<QVariant> values = reply.arguments();
    // Open Meeting answers with its meeting alone, without a sentence.
    if (!values.isEmpty() && !values.first().toString().isEmpty()) {
        std::printf("%s\n", values.first().toString().toUtf8().constData());
    }
    // Rows are read only from the second value, after the sentence; a reply with a single value
    // prints none.
    if (values.size() > 1) printMeetings(values[1]);
    return 0;
}

}  // namespace nolt::IntentCommand
