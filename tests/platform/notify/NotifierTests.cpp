// The notifier against python3-dbusmock's notification daemon on a private session bus: what
// reaches the service, which actions come back, and the errors without a service. The program
// runs one suite per server: "actions" (capabilities "body actions"), "plain" (the template's
// default capabilities: body markup, no actions) and "none" (nothing serves).
#include <QCoreApplication>
#include <QTest>

#include <vector>

#include "platform/notify/qt/FreedesktopNotifier.h"
#include "support/qt/DBusMockCalls.h"
#include "support/qt/FinishQtTask.h"
#include "support/qt/NamedSuiteMain.h"

using namespace nolt;
using nolt::test::finishQtTask;

namespace {

using Chosen = std::pair<NotificationID, std::string>;

test::DBusMock daemon() {
    return test::DBusMock(QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
}

bool invoke(NotificationID id, const char* action) {
    return daemon().emitSignal(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"),
                               QStringLiteral("us"), {id, QString::fromUtf8(action)});
}

const Notification meetingStart{
    .title = "Design review is starting",
    .body = "Start notes? Nolt records only after you choose <Start notes> & not before.",
    .actions = {{"startNotes", "Start notes"}, {"skipMeeting", "Skip this meeting"}},
};

// The Notify calls the daemon received: (title, body, actions) of each.
struct Sent {
    QString title, body;
    QStringList actions;
};
std::vector<Sent> sent() {
    std::vector<Sent> result;
    for (const QVariantList& call : daemon().calls(QStringLiteral("Notify"))) {
        result.push_back(Sent{call.value(3).toString(), call.value(4).toString(), call.value(5).toStringList()});
    }
    return result;
}

}  // namespace

class NotifierWithActions : public QObject {
    Q_OBJECT

private slots:
    void postSendsTheButtonsAndThePlainBody() {
        ManualLoop loop;
        FreedesktopNotifier notifier;
        const auto posted = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(posted.has_value());
        QVERIFY(*posted != 0);
        QVERIFY(notifier.supportsActions());
        const std::vector<Sent> calls = sent();
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].title, QStringLiteral("Design review is starting"));
        // No markup capability: the body goes exactly as written.
        QCOMPARE(calls[0].body, QString::fromStdString(meetingStart.body));
        QCOMPARE(calls[0].actions,
                 (QStringList{"default", "", "startNotes", "Start notes", "skipMeeting", "Skip this meeting"}));
        const QVariantList call = daemon().calls(QStringLiteral("Notify")).front();
        QCOMPARE(call.value(0).toString(), QStringLiteral("Nolt"));
        QCOMPARE(call.value(1).toUInt(), 0u);  // a new notification, replacing none
        QCOMPARE(call.value(7).toInt(), -1);   // the server's own time on screen
    }

    void onlyOwnNotificationsStillShownReachTheHandler() {
        ManualLoop loop;
        FreedesktopNotifier notifier;
        std::vector<Chosen> chosen;
        notifier.actionInvoked = [&chosen](NotificationID id, std::string action) { chosen.emplace_back(id, action); };
        const auto first = finishQtTask(loop, notifier.post(meetingStart));
        const auto second = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(first && second);

        QVERIFY(invoke(*first, "startNotes"));
        QTRY_COMPARE(chosen, (std::vector<Chosen>{{*first, "startNotes"}}));

        // Another client's notification, and one that was withdrawn, stay silent.
        notifier.withdraw(*first);
        QVERIFY(invoke(*second + 1000, "startNotes"));
        QVERIFY(invoke(*first, "skipMeeting"));
        QVERIFY(invoke(*second, Notification::defaultAction.data()));
        QTRY_COMPARE(chosen.size(), std::size_t{2});
        QCOMPARE(chosen.back(), (Chosen{*second, "default"}));
        QTRY_COMPARE(daemon().calls(QStringLiteral("CloseNotification")).size(), 1);
        QCOMPARE(daemon().calls(QStringLiteral("CloseNotification")).front().value(0).toUInt(), *first);

        // Closed by the server (dismissed, expired): its actions no longer count either.
        QVERIFY(daemon().emitSignal(QStringLiteral("org.freedesktop.Notifications"),
                                    QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {*second, 2u}));
        const auto third = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(third);
        QVERIFY(invoke(*second, "startNotes"));
        QVERIFY(invoke(*third, "skipMeeting"));
        QTRY_COMPARE(chosen.size(), std::size_t{3});
        QCOMPARE(chosen.back(), (Chosen{*third, "skipMeeting"}));

        notifier.withdraw(*second);  // already closed: nothing is asked of the server
        notifier.withdraw(*third);
        QTRY_COMPARE(daemon().calls(QStringLiteral("CloseNotification")).size(), 2);
    }

    void theActivationTokenIsHandedOnOnlyWhileTheActionRuns() {
        ManualLoop loop;
        FreedesktopNotifier notifier;
        std::vector<QString> tokens;
        notifier.actionInvoked = [&tokens](NotificationID, std::string) {
            tokens.push_back(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"));
        };
        const auto posted = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(posted);
        QVERIFY(daemon().emitSignal(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActivationToken"),
                                    QStringLiteral("us"), {*posted, QStringLiteral("token-from-the-compositor")}));
        QVERIFY(invoke(*posted, "startNotes"));
        QTRY_COMPARE(tokens.size(), std::size_t{1});
        QCOMPARE(tokens[0], QStringLiteral("token-from-the-compositor"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
        // A later action without a token of its own is not given the old one, nor is a token
        // sent for another client's notification taken.
        QVERIFY(daemon().emitSignal(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActivationToken"),
                                    QStringLiteral("us"), {*posted + 1000, QStringLiteral("not ours")}));
        QVERIFY(invoke(*posted, "skipMeeting"));
        QTRY_COMPARE(tokens.size(), std::size_t{2});
        QCOMPARE(tokens[1], QString());
        notifier.withdraw(*posted);
    }

    void aReplacementUpdatesTheShownNotificationInPlace() {
        ManualLoop loop;
        FreedesktopNotifier notifier;
        std::vector<Chosen> chosen;
        notifier.actionInvoked = [&chosen](NotificationID id, std::string action) { chosen.emplace_back(id, action); };
        const auto first = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(first);
        QCOMPARE(notifier.serverAnswers(), std::optional<bool>(true));
        Notification again = meetingStart;
        again.replaces = *first;
        const auto second = finishQtTask(loop, notifier.post(again));
        QVERIFY(second);
        QCOMPARE(*second, *first);  // the service keeps the id of the one it replaced
        QCOMPARE(daemon().calls(QStringLiteral("Notify")).back().value(1).toUInt(), *first);
        QVERIFY(invoke(*second, "startNotes"));
        QTRY_COMPARE(chosen, (std::vector<Chosen>{{*first, "startNotes"}}));
        // A replacement of a notification no longer ours makes a new one.
        notifier.withdraw(*second);
        const auto third = finishQtTask(loop, notifier.post(again));
        QVERIFY(third);
        QCOMPARE(daemon().calls(QStringLiteral("Notify")).back().value(1).toUInt(), 0u);
    }
};

class NotifierWithoutActions : public QObject {
    Q_OBJECT

private slots:
    void onlyTheClickIsSentAndMarkupIsEscaped() {
        ManualLoop loop;
        FreedesktopNotifier notifier;
        std::vector<Chosen> chosen;
        notifier.actionInvoked = [&chosen](NotificationID id, std::string action) { chosen.emplace_back(id, action); };
        const auto posted = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(posted);
        QVERIFY(!notifier.supportsActions());
        const std::vector<Sent> calls = sent();
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].actions, (QStringList{"default", ""}));
        QCOMPARE(calls[0].body, QStringLiteral("Start notes? Nolt records only after you choose &lt;Start notes&gt; "
                                               "&amp; not before."));
        QVERIFY(invoke(*posted, "default"));
        QTRY_COMPARE(chosen, (std::vector<Chosen>{{*posted, "default"}}));
    }
};

class NotifierWithoutService : public QObject {
    Q_OBJECT

private slots:
    void postFailsAsUnavailable_data() {
        QTest::addColumn<bool>("busExists");
        QTest::newRow("no notification service") << true;
        QTest::newRow("no session bus") << false;
    }
    void postFailsAsUnavailable() {
        QFETCH(bool, busExists);
        ManualLoop loop;
        FreedesktopNotifier notifier(busExists
                                         ? QDBusConnection::sessionBus()
                                         : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                         QStringLiteral("missing")));
        const auto posted = finishQtTask(loop, notifier.post(meetingStart));
        QVERIFY(!posted);
        QCOMPARE(posted.error().kind, NotifyError::Kind::unavailable);
        QVERIFY(!posted.error().message().empty());
        QVERIFY(!notifier.supportsActions());
        QCOMPARE(notifier.serverAnswers(), std::optional<bool>(false));
        notifier.withdraw(1);  // nothing shown: nothing to take back
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"actions", test::make<NotifierWithActions>},
                                {"plain", test::make<NotifierWithoutActions>},
                                {"none", test::make<NotifierWithoutService>}});
}

#include "NotifierTests.moc"
