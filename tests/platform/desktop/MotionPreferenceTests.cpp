// The desktop's wish for less motion, read from the portal's settings on a private session bus:
// "portal" runs with a dbusmock portal (tests/support/services/dbusmock/settings_portal.py)
// whose settings each case sets, "firstVersion" with a portal that has only Read, "bare" with
// no portal at all.
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include "platform/desktop/qt/PortalMotionPreference.h"
#include "support/qt/DBusMockCalls.h"
#include "support/qt/NamedSuiteMain.h"

using namespace nolt;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

test::DBusMock portal() { return test::DBusMock(portalService, portalPath); }

bool callMock(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath,
                                                          QStringLiteral("org.freedesktop.portal.Mock"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

// Changes a setting of the portal, which announces it.
void setSetting(const QString& settingNamespace, const QString& key, const QVariant& value) {
    QVERIFY(callMock(QStringLiteral("Set"), {settingNamespace, key, QVariant::fromValue(QDBusVariant(value))}));
}

// Runs what the bus has delivered by now: the portal takes its calls and sends its answers and
// signals in order, so once it has answered the log's question, what it sent before is here.
void deliverWhatThePortalSent() {
    portal().calls(QStringLiteral("Read"));
    QCoreApplication::processEvents();
}

// Waits for the portal to take one more call of `method` than `before`, and for its answer.
void awaitAnswer(const QString& method, qsizetype before) {
    QTRY_VERIFY(portal().calls(method).size() > before);
    deliverWhatThePortalSent();
}

}  // namespace

class MotionOverThePortal : public QObject {
    Q_OBJECT

private slots:
    void theSettingIsRead_data() {
        QTest::addColumn<QVariant>("animations");
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("animations on") << QVariant(true) << false;
        QTest::newRow("animations off") << QVariant(false) << true;
        QTest::newRow("not set, motion stays on") << QVariant() << false;
        QTest::newRow("not a boolean, motion stays on") << QVariant(QStringLiteral("no")) << false;
    }
    void theSettingIsRead() {
        QFETCH(QVariant, animations);
        QFETCH(bool, reduceMotion);
        if (animations.isValid()) {
            setSetting(interfaceNamespace, animationsKey, animations);
        } else {
            QVERIFY(callMock(QStringLiteral("Unset"), {interfaceNamespace, animationsKey}));
        }
        // The change the portal announced goes by before the preference listens: one heard
        // late would count as a change made after the read and outweigh its answer.
        deliverWhatThePortalSent();
        const qsizetype before = portal().calls(QStringLiteral("ReadOne")).size();
        PortalMotionPreference preference;
        int changes = 0;
        preference.changed = [&] { ++changes; };
        preference.start();
        preference.start();
        awaitAnswer(QStringLiteral("ReadOne"), before);
        // The answer reaches the preference through the call watcher's own queued signal, which
        // one pass of the event loop need not deliver.
        QTRY_COMPARE(preference.reduceMotion(), reduceMotion);
        QCOMPARE(changes, reduceMotion ? 1 : 0);
        QCOMPARE(portal().calls(QStringLiteral("ReadOne")).size(), before + 1);
        QCOMPARE(portal().calls(QStringLiteral("Read")).size(), 0);
    }

    // The person turns animations off and on again while the app runs; other settings that
    // change leave it be.
    void aChangeIsFollowed() {
        setSetting(interfaceNamespace, animationsKey, true);
        const qsizetype before = portal().calls(QStringLiteral("ReadOne")).size();
        PortalMotionPreference preference;
        int changes = 0;
        preference.changed = [&] { ++changes; };
        preference.start();
        awaitAnswer(QStringLiteral("ReadOne"), before);
        QCOMPARE(preference.reduceMotion(), false);

        setSetting(interfaceNamespace, animationsKey, false);
        QTRY_VERIFY(preference.reduceMotion());
        QCOMPARE(changes, 1);

        setSetting(interfaceNamespace, QStringLiteral("color-scheme"), QStringLiteral("prefer-dark"));
        setSetting(QStringLiteral("org.gnome.desktop.privacy"), animationsKey, true);
        deliverWhatThePortalSent();
        QVERIFY(preference.reduceMotion());
        QCOMPARE(changes, 1);

        setSetting(interfaceNamespace, animationsKey, true);
        QTRY_VERIFY(!preference.reduceMotion());
        QCOMPARE(changes, 2);
    }
};

// A portal from before ReadOne answers that it has none: the setting is read with Read, whose
// answer is wrapped once more.
class MotionOverTheFirstPortal : public QObject {
    Q_OBJECT

private slots:
    void theSettingIsReadWithRead() {
        PortalMotionPreference preference;
        preference.start();
        QTRY_VERIFY(preference.reduceMotion());
        QCOMPARE(portal().calls(QStringLiteral("ReadOne")).size(), 1);
        QCOMPARE(portal().calls(QStringLiteral("Read")).size(), 1);
    }
};

// No portal on the bus, or no bus: nothing says to reduce motion, so it stays on.
class MotionWithoutAPortal : public QObject {
    Q_OBJECT

private slots:
    void motionStaysOn_data() {
        QTest::addColumn<bool>("busExists");
        QTest::newRow("session bus without a portal") << true;
        QTest::newRow("no session bus") << false;
    }
    void motionStaysOn() {
        QFETCH(bool, busExists);
        PortalMotionPreference preference(
            busExists ? QDBusConnection::sessionBus()
                      : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                      QStringLiteral("missing")));
        int changes = 0;
        preference.changed = [&] { ++changes; };
        preference.start();
        // The bus answers for the missing portal before it answers this.
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        QCoreApplication::processEvents();
        QCOMPARE(preference.reduceMotion(), false);
        QCOMPARE(changes, 0);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"portal", test::make<MotionOverThePortal>},
                                {"firstVersion", test::make<MotionOverTheFirstPortal>},
                                {"bare", test::make<MotionWithoutAPortal>}});
}

#include "MotionPreferenceTests.moc"
