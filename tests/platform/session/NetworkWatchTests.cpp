// The network watch on a private system bus served by the NetworkManager mock: Qt's backend
// loads, and a return to full connectivity after a loss reaches the hook, once per return.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QNetworkInformation>
#include <QTest>

#include "platform/session/qt/QtNetworkWatch.h"

using namespace nolt;

namespace {

// NetworkManager's NM_STATE_DISCONNECTED and NM_STATE_CONNECTED_GLOBAL.
constexpr uint disconnected = 20;
constexpr uint connectedGlobal = 70;

void setState(uint state) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetGlobalConnectionState"));
    message.setArguments({QVariant::fromValue(state)});
    const QDBusMessage reply = QDBusConnection::systemBus().call(message);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
}

}  // namespace

class NetworkWatchTest : public QObject {
    Q_OBJECT

private slots:
    void aReturnToTheNetworkReachesTheHook() {
        QtNetworkWatch watch;
        QVERIFY(!watch.watching());
        watch.start();
        watch.start();
        QVERIFY(watch.watching());
        int returns = 0;
        watch.becameReachable = [&returns] { ++returns; };
        setState(disconnected);
        QTRY_COMPARE(QNetworkInformation::instance()->reachability(), QNetworkInformation::Reachability::Disconnected);
        QCOMPARE(returns, 0);
        setState(connectedGlobal);
        QTRY_COMPARE(returns, 1);
        setState(disconnected);
        setState(connectedGlobal);
        QTRY_COMPARE(returns, 2);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    NetworkWatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NetworkWatchTests.moc"
