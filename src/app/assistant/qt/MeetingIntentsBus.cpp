/*
 * Receives D-Bus calls, checks the caller, and passes them to the intent service. Answers travel
 * two ways: starting and stopping notes reply through the slot's own return value and out
 * parameter, while the other calls are marked as delayed and answered by a coroutine that sends
 * the message itself. On both paths a refusal becomes a D-Bus error and the service's structs
 * become string-keyed maps.
 */
#include "app/assistant/qt/MeetingIntentsBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QStringList>

#include "platform/instance/qt/DBusCaller.h"

namespace nolt {

namespace {

// The keys are part of the bus interface that callers rely on; renaming one breaks them without
// any error here.
QVariantMap entity(const MeetingIntentService::Entity& meeting) {
    QStringList attendees;
    for (const std::string& name : meeting.attendees) attendees.push_back(QString::fromStdString(name));
    return {{QStringLiteral("id"), QString::fromStdString(meeting.id)},
            {QStringLiteral("title"), QString::fromStdString(meeting.title)},
            {QStringLiteral("date"), QString::fromStdString(meeting.date)},
            {QStringLiteral("link"), QString::fromStdString(meeting.link)},
            {QStringLiteral("summary"), QString::fromStdString(meeting.summary)},
            {QStringLiteral("attendees"), attendees}};
}

QList<QVariantMap> entities(const std::vector<MeetingIntentService::Entity>& meetings) {
    QList<QVariantMap> list;
    for (const MeetingIntentService::Entity& meeting : meetings) list.push_back(entity(meeting));
    return list;
}

// The meeting is nested as a whole entity, so a caller needs no second call to learn where a
// statement was made.
QList<QVariantMap> statementEntities(const std::vector<MeetingIntentService::Statement>& statements) {
    QList<QVariantMap> list;
    for (const MeetingIntentService::Statement& statement : statements) {
        QVariantMap item{{QStringLiteral("id"), QString::fromStdString(statement.id)},
                         {QStringLiteral("text"), QString::fromStdString(statement.text)},
                         {QStringLiteral("kind"), QString::fromStdString(statement.kind)},
                         {QStringLiteral("verification"), QString::fromStdString(statement.verification)},
                         {QStringLiteral("isConfirmed"), statement.isConfirmed},
                         {QStringLiteral("meeting"), entity(statement.meeting)}};
        // The two source fields are left out when absent instead of being sent empty, so callers
        // must test for the key.
        if (statement.sourceTime)
            item.insert(QStringLiteral("sourceTime"), QString::fromStdString(*statement.sourceTime));
        if (statement.sourcePassage) {
            item.insert(QStringLiteral("sourcePassage"), QString::fromStdString(*statement.sourcePassage));
        }
        list.push_back(item);
    }
    return list;
}

// Bus, message and operation are taken by value because the coroutine goes on after the slot that
// started it has returned; references would dangle by then.
Task<void> replyWhenAnswered(QDBusConnection bus, QDBusMessage call, Task<MeetingIntentService::Answer> operation,
                             bool meetings, bool statements) {
    const MeetingIntentService::Answer answer = co_await std::move(operation);
    if (answer.refusal) {
        bus.send(call.createErrorReply(QString::fromLatin1(MeetingIntentsBus::refusedError),
                                       QString::fromStdString(*answer.refusal)));
        co_return;
    }
    // The order must match the slot signatures: D-Bus sends the return value first, then the out
    // parameters. A text-only answer therefore carries one value, the others the sentence and one
    // list.
    QVariantList values{QString::fromStdString(answer.dialog)};
    if (meetings) values.push_back(QVariant::fromValue(entities(answer.meetings)));
    if (statements) values.push_back(QVariant::fromValue(statementEntities(answer.statements)));
    bus.send(call.createReply(values));
}

// Empty for no bound; nothing when the text is not a date.
std::optional<std::optional<Timestamp>> sinceDate(const QString& text) {
    // There are three results, hence the two optionals. Blank text gives a full outer optional
    // around an empty inner one, meaning no bound; a valid date fills both; std::nullopt means
    // unreadable text.
    const std::string since = text.trimmed().toStdString();
    if (since.empty()) return std::optional<Timestamp>();
    // Ten characters is the length of a bare date, so "2026-12-01" becomes "2026-12-01T00:00:00Z".
    // Other ten-character text gets the same ending and is left for the parser to turn down.
    const std::string full = since.size() == 10 ? since + "T00:00:00Z" : since;
    if (const std::optional<Timestamp> date = Timestamp::fromISO8601(full, Timestamp::FractionalSeconds::allowed)) {
        return date;
    }
    return std::nullopt;
}

}  // namespace

// QtDBus can only marshal a list of maps once its type is registered, so this happens before the
// object can be published.
MeetingIntentsBus::MeetingIntentsBus(MainLoop& loop, MeetingIntentService& service, QObject* parent)
    : QObject(parent), service_(service), tasks_(loop) {
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

// Only the slots marked Q_SCRIPTABLE are exported; a new action without that mark stays invisible
// on the bus. No bus name is requested here, just the object path.
bool MeetingIntentsBus::publish() {
    return QDBusConnection::sessionBus().registerObject(QString::fromLatin1(objectPath), this,
                                                        QDBusConnection::ExportScriptableSlots);
}

// For calls answered within the slot. sendErrorReply() also marks the call as delayed, so after a
// refusal Qt does not send the empty string returned here as a second reply.
QString MeetingIntentsBus::answered(const MeetingIntentService::Answer& answer, QList<QVariantMap>* meetings) {
    if (answer.refusal) {
        sendErrorReply(QString::fromLatin1(refusedError), QString::fromStdString(*answer.refusal));
        return {};
    }
    if (meetings) *meetings = entities(answer.meetings);
    return QString::fromStdString(answer.dialog);
}

// The caller is checked before the service is touched, here as in the other slots. A title of
// spaces counts as none given, and " Standup " is passed on as "Standup".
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

// The out parameter has no name because it stays unused: it only gives the method its D-Bus
// signature. The list and the sentence are sent later by replyWhenAnswered(), and the empty return
// value is discarded.
QString MeetingIntentsBus::GetRecentMeetings(int limit, QList<QVariantMap>&) {
    if (!DBusCaller::isThisUser(*this)) return {};
    answerLater(service_.recentMeetings(limit), Carries::meetings);
    return {};
}

QString MeetingIntentsBus::GetMeetingNotes(const QString& meetingID) {
    if (!DBusCaller::isThisUser(*this)) return {};
    answerLater(service_.notes(meetingID.toStdString()), Carries::text);
    return {};
}

QString MeetingIntentsBus::OpenMeeting(const QString& meetingID, QList<QVariantMap>&) {
    if (!DBusCaller::isThisUser(*this)) return {};
    answerLater(service_.openMeeting(meetingID.toStdString()), Carries::meetings);
    return {};
}

// Must be called from within a slot that D-Bus invoked, since connection() and message() are valid
// only during such a call; both are copied into the task. The call is marked as delayed before the
// task starts, so Qt sends no reply of its own beside the task's.
void MeetingIntentsBus::answerLater(Task<MeetingIntentService::Answer> operation, Carries carries) {
    setDelayedReply(true);
    tasks_.spawn(replyWhenAnswered(connection(), message(), std::move(operation), carries == Carries::meetings,
                                   carries == Carries::statements));
}

QString MeetingIntentsBus::SearchMeetings(const QString& query, int limit, QList<QVariantMap>&) {
    if (!DBusCaller::isThisUser(*this)) return {};
    answerLater(service_.searchMeetings(query.toStdString(), limit), Carries::meetings);
    return {};
}

// The shared body of FindDecisions and FindActionItems, which rely on the caller check made here
// and have none of their own.
QString MeetingIntentsBus::findStatements(MeetingIntentService::StatementKind kind, const QString& query,
                                          const QString& since, bool confirmedOnly, int limit) {
    if (!DBusCaller::isThisUser(*this)) return {};
    const std::optional<std::optional<Timestamp>> from = sinceDate(since);
    // A bad date is the caller's mistake, so it gets D-Bus's standard InvalidArgs error instead of
    // the refusal error, and the service is not asked.
    if (!from) {
        sendErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("\"%1\" isn't a date. Write it as 2026-12-01 or 2026-12-01T09:00:00Z.").arg(since));
        return {};
    }
    // An empty query is passed as no words at all, so statements can be listed by date or
    // confirmation alone.
    const std::optional<std::string> words = query.isEmpty() ? std::nullopt : std::optional(query.toStdString());
    answerLater(service_.statements(kind, words, *from, confirmedOnly, limit), Carries::statements);
    return {};
}

QString MeetingIntentsBus::FindDecisions(const QString& query, const QString& since, bool confirmedOnly, int limit,
                                         QList<QVariantMap>&) {
    return findStatements(MeetingIntentService::StatementKind::decision, query, since, confirmedOnly, limit);
}

QString MeetingIntentsBus::FindActionItems(const QString& query, const QString& since, bool confirmedOnly, int limit,
                                           QList<QVariantMap>&) {
    return findStatements(MeetingIntentService::StatementKind::actionItem, query, since, confirmedOnly, limit);
}

QString MeetingIntentsBus::GetMeetingTranscript(const QString& meetingID) {
    if (!DBusCaller::isThisUser(*this)) return {};
    answerLater(service_.transcript(meetingID.toStdString()), Carries::text);
    return {};
}

}  // namespace nolt
