// The session guard on a private system bus served by the logind mock: a delay is one "delay"
// inhibitor of shutdown and sleep while it lives, and none once it is gone; PrepareForShutdown
// reaches the handler, how long logind waits for a delay is read, and PrepareForSleep every observer of sleep and wake
// until it ends. The signal watcher hands real SIGTERM and SIGINT to its handler, and the process lives on.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include "platform/session/qt/LogindSessionGuard.h"
#include "platform/session/qt/SignalWatcher.h"

using namespace nolt;

namespace {

// Points at the descriptor on main()'s stack, since QTest calls the slots without arguments. It is
// set before qExec() and stays valid until that returns; nothing here owns it.
SignalDescriptor* termination = nullptr;

// The four strings in the order in which logind's ListInhibitors sends them; the reading in
// inhibitors() depends on that order.
struct Inhibitor {
    QString what, who, why, mode;
};

// Blocks until the answer is there and returns it as it came, an error reply included, so the
// callers look at its type.
QDBusMessage logind(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                          QStringLiteral("/org/freedesktop/login1"), interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message);
}

// Has the logind mock emit one of the manager's signals with a boolean argument.
void emitManagerSignal(const QString& name, bool value) {
    // The mock takes the interface, the signal's name, its signature and a list of arguments. The
    // list needs one element for each type in the signature, here one boolean for "b", so even a
    // single value is wrapped in a QVariantList.
    const QDBusMessage emitted = logind(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"),
                                        {QStringLiteral("org.freedesktop.login1.Manager"), name, QStringLiteral("b"),
                                         QVariant::fromValue(QVariantList{value})});
    // A failure here is recorded and leaves only this helper; the calling slot runs on.
    QCOMPARE(emitted.type(), QDBusMessage::ReplyMessage);
}

// Asks logind afresh on each call, so QTRY_COMPARE can poll it. A call that fails gives an empty
// list.
std::vector<Inhibitor> inhibitors() {
    const QDBusMessage reply =
        logind(QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    std::vector<Inhibitor> result;
    if (reply.type() != QDBusMessage::ReplyMessage) return result;
    // The array of structures arrives undecoded and is taken apart by hand. The argument has to be
    // const: on a non-const one beginStructure() and endStructure() are the overloads that write.
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Inhibitor inhibitor;
        // Not looked at later, but they have to be read too, as the last two fields of each
        // structure.
        uint user = 0, process = 0;
        list.beginStructure();
        list >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> user >> process;
        list.endStructure();
        result.push_back(inhibitor);
    }
    list.endArray();
    return result;
}

}  // namespace

// The slots run in the order of their declaration against one mock. What a slot leaves there, such
// as a held inhibitor or an added property, is still there for the next one, while the guards are
// made anew in each slot.
class SessionGuardTests : public QObject {
    Q_OBJECT

private slots:
    void delayHoldsOneInhibitorWhileItLives() {
        LogindSessionGuard guard;
        QCOMPARE(inhibitors().size(), std::size_t{0});
        {
            ShutdownDelay delay = guard.delayShutdown("Nolt is recording a meeting.");
            // The wait runs the event loop, so that logind's answer can come in; the list is read
            // only after the delay says it is held.
            QTRY_VERIFY(delay.held());
            const std::vector<Inhibitor> held = inhibitors();
            QCOMPARE(held.size(), std::size_t{1});
            // One inhibitor names both operations, joined by a colon, which is why the count above
            // is one and not two.
            QCOMPARE(held[0].what, QStringLiteral("shutdown:sleep"));
            QCOMPARE(held[0].who, QStringLiteral("Nolt"));
            QCOMPARE(held[0].why, QStringLiteral("Nolt is recording a meeting."));
            QCOMPARE(held[0].mode, QStringLiteral("delay"));
        }
        // logind lets go once the last copy of the descriptor is closed.
        QTRY_COMPARE(inhibitors().size(), std::size_t{0});
    }

    // The delay ends with its block, before this slot has let the event loop run. An answer that
    // comes in afterwards must not leave an inhibitor behind, although the guard itself still
    // lives.
    void delayGivenUpBeforeTheAnswerHoldsNothing() {
        LogindSessionGuard guard;
        { ShutdownDelay delay = guard.delayShutdown("brief"); }
        QTRY_COMPARE(inhibitors().size(), std::size_t{0});
    }

    // How long logind waits for a delay at shutdown, as its manager says.
    void theDelayLimitIsReadFromLogind() {
        // The first round adds the property to the mock; the second changes the one that is then
        // there.
        bool added = false;
        for (qulonglong microseconds : {5'000'000ULL, 2'000'000ULL}) {
            // The QDBusVariant makes the argument a D-Bus variant, as both methods take it, and
            // the unsigned 64-bit number inside keeps the type of logind's property.
            const QVariant value = QVariant::fromValue(QDBusVariant(QVariant::fromValue(microseconds)));
            const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
            const QString name = QStringLiteral("InhibitDelayMaxUSec");
            const QDBusMessage set = added ? logind(QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Set"), {manager, name, value})
                                           : logind(QStringLiteral("org.freedesktop.DBus.Mock"),
                                                    QStringLiteral("AddProperty"), {manager, name, value});
            QCOMPARE(set.type(), QDBusMessage::ReplyMessage);
            added = true;
            // A new guard in each round, so the second limit cannot be one remembered from the
            // first.
            LogindSessionGuard guard;
            QTRY_VERIFY(guard.shutdownDelayLimit().has_value());
            // The guard gives seconds: 5'000'000 microseconds are read as 5.0 and 2'000'000 as
            // 2.0.
            QCOMPARE(*guard.shutdownDelayLimit(), static_cast<double>(microseconds) / 1e6);
        }
    }

    // A bus address with no socket behind it gives a connection that is not connected. The guard
    // must still be usable with it: the delay is simply not held and the limit stays empty. The
    // connection has a name of its own, so the shared system bus is left alone.
    void withoutLogindNoDelayIsHeld() {
        LogindSessionGuard guard(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("missing")));
        ShutdownDelay delay = guard.delayShutdown("Nolt is recording a meeting.");
        // There is no change to wait for here, so one pass over the pending events gives a wrong
        // answer its chance to show.
        QCoreApplication::processEvents();
        QVERIFY(!delay.held());
        QVERIFY(!guard.shutdownDelayLimit());
    }

    void prepareForShutdownReachesTheHandler() {
        LogindSessionGuard guard;
        std::vector<bool> announced;
        guard.preparingForShutdown = [&announced](bool starting) { announced.push_back(starting); };
        // True announces a shutdown and false says it is over or called off; the comparison below
        // checks the order as well as the values.
        for (bool starting : {true, false}) emitManagerSignal(QStringLiteral("PrepareForShutdown"), starting);
        QTRY_COMPARE(announced, (std::vector<bool>{true, false}));
    }

    void prepareForSleepReachesEveryObserverUntilItEnds() {
        LogindSessionGuard guard;
        std::vector<bool> first, second;
        // The observation is kept in a variable because the observer is called only as long as it
        // lasts.
        SleepWatch::Observation firstObservation =
            guard.observe([&first](bool sleeping) { first.push_back(sleeping); });
        SleepWatch::Observation secondObservation =
            guard.observe([&second](bool sleeping) { second.push_back(sleeping); });
        emitManagerSignal(QStringLiteral("PrepareForSleep"), true);
        emitManagerSignal(QStringLiteral("PrepareForSleep"), false);
        QTRY_COMPARE(first, (std::vector<bool>{true, false}));
        // Compared without a further wait: by the time the first observer has both values, the
        // second must have them too.
        QCOMPARE(second, (std::vector<bool>{true, false}));

        // From here the first observer serves as the clock: once it has four values, the new
        // signals have arrived, and the second still having two shows that it was no longer
        // called.
        secondObservation.reset();
        emitManagerSignal(QStringLiteral("PrepareForSleep"), true);
        emitManagerSignal(QStringLiteral("PrepareForSleep"), false);
        QTRY_COMPARE(first, (std::vector<bool>{true, false, true, false}));
        QCOMPARE(second, (std::vector<bool>{true, false}));
    }

    void terminationSignalsReachTheHandler() {
        QVERIFY(termination->isOpen());
        std::vector<int> received;
        SignalWatcher watcher(*termination, [&received](int signal) { received.push_back(signal); });
        ::kill(::getpid(), SIGTERM);
        // SIGINT is sent only after SIGTERM was seen. Were both pending at once, the order in
        // which they are handed over would not be that of sending.
        QTRY_COMPARE(received, std::vector<int>{SIGTERM});
        ::kill(::getpid(), SIGINT);
        QTRY_COMPARE(received, (std::vector<int>{SIGTERM, SIGINT}));
    }
};

int main(int argc, char** argv) {
    // Before QtDBus starts its thread, as the app's main() does.
    SignalDescriptor descriptor{SIGTERM, SIGINT};
    termination = &descriptor;
    QCoreApplication app(argc, argv);
    SessionGuardTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "SessionGuardTests.moc"
