// The tray item's face without a recorder: the rows it shows are the offered ones, a chosen
// row and a click on the item run their actions; and the tray image carries the recording's
// badge (saved as build/<preset>/artifacts/tray-badges.png to be looked at).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QPainter>
#include <QTest>

#include "app/shell/qt/BrandIcon.h"
#include "app/shell/qt/TrayController.h"
#include "platform/tray/qt/StatusNotifierTray.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// No bus: the item is kept and served to nobody.
QDBusConnection noBus() {
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/nolt-test-bus"),
                                         QStringLiteral("nolt-tray-test-none"));
}

}  // namespace

class TrayControllerTests : public QObject {
    Q_OBJECT

private slots:
    void withoutARecorderItOffersANewMeetingAndTheApp() {
        StatusNotifierTray tray(noBus(), QStringLiteral("app.nolt.Nolt"), QStringLiteral("Nolt"));
        int meetings = 0;
        int opened = 0;
        TrayController controller(tray, {},
                                  {{TrayRow::Action::newMeeting, [&meetings] { ++meetings; }},
                                   {TrayRow::Action::openApp, [&opened] { ++opened; }}});
        QVERIFY(!tray.available());
        QStringList titles;
        for (const TrayMenuEntry& entry : tray.menu()) titles.push_back(entry.label);
        QCOMPARE(titles.size(), static_cast<qsizetype>(controller.rows().size()));
        QVERIFY2(titles.contains(QStringLiteral("New meeting")), qPrintable(titles.join(u'|')));
        for (std::size_t index = 0; index < controller.rows().size(); ++index) {
            const TrayRow& row = controller.rows()[index];
            QVERIFY(row.kind != TrayRow::Kind::action || row.action == TrayRow::Action::newMeeting ||
                    row.action == TrayRow::Action::openApp);
            if (row.kind == TrayRow::Kind::action && row.action == TrayRow::Action::newMeeting) {
                emit tray.entryChosen(static_cast<int>(index));
            }
        }
        QCOMPARE(meetings, 1);
        tray.activate();
        QCOMPARE(opened, 1);
        QCOMPARE(tray.toolTip().text, QStringLiteral("Nolt"));
        QCOMPARE(tray.pixmaps().size(), 1);
    }

    void theTrayImageCarriesTheRecordingsBadge() {
        const QImage plain = BrandIcon::image(64);
        const QImage recording = BrandIcon::image(64, TrayStatus::Badge::recording);
        const QImage paused = BrandIcon::image(64, TrayStatus::Badge::paused);
        const QImage attention = BrandIcon::image(64, TrayStatus::Badge::attention);
        QCOMPARE(plain.size(), QSize(64, 64));
        // The badge sits in the bottom-right corner and leaves the rest of the mark alone.
        const QPoint corner(56, 56);
        QVERIFY(recording.pixelColor(corner) != plain.pixelColor(corner));
        QVERIFY(recording.pixelColor(corner) != paused.pixelColor(corner));
        QVERIFY(recording.pixelColor(corner) != attention.pixelColor(corner));
        QCOMPARE(recording.pixelColor(QPoint(20, 20)), plain.pixelColor(QPoint(20, 20)));

        QImage strip(4 * 72, 72, QImage::Format_ARGB32);
        strip.fill(QColor(0x2b, 0x2b, 0x2b));
        QPainter painter(&strip);
        int x = 4;
        for (const QImage* image : {&plain, &recording, &paused, &attention}) {
            painter.drawImage(QPoint(x, 4), *image);
            x += 72;
        }
        painter.end();
        // The program lives in build/<preset>/bin.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        QVERIFY(strip.save(folder + QStringLiteral("/tray-badges.png")));
    }
};

NOLT_QT_TEST(TrayControllerTests)

#include "TrayControllerTests.moc"
