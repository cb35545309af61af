// The session claim on a real session bus (the test runs under its own dbus-run-session): this
// process or a peer process serves, later launches forward their links and verbs and end.
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include "platform/instance/qt/DBusAppInstance.h"

using namespace nolt;

namespace {

struct Received {
    int activations = 0;
    std::vector<std::string> links;
    std::vector<std::string> actions;
};

void record(AppInstance& instance, Received& received) {
    instance.activated = [&received] { ++received.activations; };
    instance.opened = [&received](std::vector<std::string> links) {
        received.links.insert(received.links.end(), links.begin(), links.end());
    };
    instance.actionRequested = [&received](std::string action) { received.actions.push_back(std::move(action)); };
}

// Runs a later launch with `arguments` while this process's event loop serves; its output.
QString launch(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess peer;
    peer.setProcessEnvironment(environment);
    peer.start(QStringLiteral(NOLT_INSTANCE_PEER), arguments);
    peer.closeWriteChannel();
    QSignalSpy finished(&peer, &QProcess::finished);
    if (!finished.wait(30000)) return QStringLiteral("<no end>");
    if (peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

}  // namespace

class AppInstanceTests : public QObject {
    Q_OBJECT

private slots:
    void readsLaunchArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("verbs in order") << QStringList{"--stop-notes", "--start-notes"} << QStringList{}
                                        << QStringList{"stop-notes", "start-notes"} << QStringList{};
        QTest::newRow("links in any letter case")
            << QStringList{"nolt://meeting/A", "NOLT://meeting/B", "Nolt:x"}
            << QStringList{"nolt://meeting/A", "NOLT://meeting/B", "Nolt:x"} << QStringList{} << QStringList{};
        QTest::newRow("other arguments are kept apart")
            << QStringList{"--verbose", "nolt", "https://x", "nolt://meeting/A"} << QStringList{"nolt://meeting/A"}
            << QStringList{} << QStringList{"--verbose", "nolt", "https://x"};
    }
    void readsLaunchArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, links);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, unknown);
        std::vector<std::string> given;
        for (const QString& argument : arguments) given.push_back(argument.toStdString());
        const LaunchRequest request = LaunchRequest::fromArguments(given);
        auto list = [](const std::vector<std::string>& values) {
            QStringList result;
            for (const std::string& value : values) result.push_back(QString::fromStdString(value));
            return result;
        };
        QCOMPARE(list(request.links), links);
        QCOMPARE(list(request.actions), actions);
        QCOMPARE(list(request.unknown), unknown);
    }

    void laterLaunchesForwardToThisProcess_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("activations");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("plain launch comes to the front") << QStringList{} << 1 << QStringList{} << QStringList{};
        QTest::newRow("links and verbs") << QStringList{"--start-notes", "nolt://meeting/5A1F", "--stop-notes",
                                                        "nolt://meeting/77"}
                                         << 0 << QStringList{"nolt://meeting/5A1F", "nolt://meeting/77"}
                                         << QStringList{"start-notes", "stop-notes"};
    }
    void laterLaunchesForwardToThisProcess() {
        QFETCH(QStringList, arguments);
        QFETCH(int, activations);
        QFETCH(QStringList, links);
        QFETCH(QStringList, actions);
        DBusAppInstance primary;
        Received received;
        record(primary, received);
        QCOMPARE(primary.claim({}), AppInstance::Role::primary);

        QCOMPARE(launch(arguments), QStringLiteral("forwarded"));
        QCOMPARE(received.activations, activations);
        QStringList gotLinks, gotActions;
        for (const std::string& link : received.links) gotLinks.push_back(QString::fromStdString(link));
        for (const std::string& action : received.actions) gotActions.push_back(QString::fromStdString(action));
        QCOMPARE(gotLinks, links);
        QCOMPARE(gotActions, actions);
    }

    void aBusyPrimaryActsOnAVerbOnce() {
        DBusAppInstance primary;
        Received received;
        record(primary, received);
        QCOMPARE(primary.claim({}), AppInstance::Role::primary);

        // The primary's loop is held for longer than a later launch waits for an answer.
        QProcess peer;
        peer.start(QStringLiteral(NOLT_INSTANCE_PEER), QStringList{"--start-notes"});
        peer.closeWriteChannel();
        QVERIFY(peer.waitForStarted(30000));
        QThread::sleep(7);
        QSignalSpy finished(&peer, &QProcess::finished);
        QVERIFY(peer.state() == QProcess::NotRunning || finished.wait(30000));
        QCOMPARE(QString::fromUtf8(peer.readAllStandardOutput()).trimmed(), QStringLiteral("forwarded"));
        QTRY_COMPARE(received.actions.size(), std::size_t{1});
        QTest::qWait(200);
        QCOMPARE(received.actions, std::vector<std::string>{"start-notes"});
    }

    void twoProcesses() {
        // The first launch serves until its input closes; the second hands it a link and a verb.
        QProcess first;
        first.start(QStringLiteral(NOLT_INSTANCE_PEER), QStringList{});
        QVERIFY(first.waitForReadyRead(30000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("primary"));

        QCOMPARE(launch({"nolt://meeting/AB", "--start-notes"}), QStringLiteral("forwarded"));
        QByteArray served = first.readAll();
        while (!served.contains("action start-notes") && first.waitForReadyRead(30000)) served += first.readAll();
        QCOMPARE(served, QByteArray("opened nolt://meeting/AB\naction start-notes\n"));

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(30000));
        // Once the first has ended, the next launch serves.
        QCOMPARE(launch({}), QStringLiteral("primary"));
    }

    void nameIsFreeAgainAfterThePrimaryGoes() {
        {
            DBusAppInstance primary;
            QCOMPARE(primary.claim({}), AppInstance::Role::primary);
        }
        DBusAppInstance next;
        QCOMPARE(next.claim({}), AppInstance::Role::primary);
    }

    void withoutSessionBusTheAppRunsAlone() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        QCOMPARE(launch({"--start-notes"}, environment), QStringLiteral("alone"));
    }
};

QTEST_GUILESS_MAIN(AppInstanceTests)
#include "AppInstanceTests.moc"
