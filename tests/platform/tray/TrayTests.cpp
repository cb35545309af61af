// The tray item over a private session bus: with a StatusNotifierWatcher and a host (the
// dbusmock status_notifier_watcher template) it registers and serves its status, icon, badge
// text and menu (with an entry's keys) to another process (gdbus), and a click on a menu row
// chooses its entry; with no watcher it is not available and nothing fails.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "platform/tray/qt/DBusMenuTypes.h"
#include "platform/tray/qt/StatusNotifierTray.h"
#include "support/qt/DBusMockCalls.h"
#include "support/qt/NamedSuiteMain.h"

using namespace nolt;

namespace {

// gdbus against this process's own connection, spinning the event loop meanwhile.
QString call(const QString& path, const QString& method, const QStringList& arguments) {
    QProcess gdbus;
    QStringList all{QStringLiteral("call"),          QStringLiteral("--session"),
                    QStringLiteral("--dest"),        QDBusConnection::sessionBus().baseService(),
                    QStringLiteral("--object-path"), path,
                    QStringLiteral("--method"),      method};
    all += QStringLiteral("--");
    all += arguments;
    QSignalSpy done(&gdbus, &QProcess::finished);
    gdbus.start(QStringLiteral("gdbus"), all);
    if (!done.wait(20'000)) return QStringLiteral("timed out");
    return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed() + QString::fromUtf8(gdbus.readAllStandardError());
}

QString itemProperty(const char* name) {
    return call(QString::fromLatin1(StatusNotifierTray::itemPath),
                QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
}

QImage square(QColor colour) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

class TrayWithHost : public QObject {
    Q_OBJECT

private slots:
    void registersAndServesItsStateAndMenu() {
        StatusNotifierTray tray(QDBusConnection::sessionBus(), QStringLiteral("app.nolt.Nolt"), QStringLiteral("Nolt"));
        tray.setIcon(square(Qt::red));
        tray.setToolTip(QStringLiteral("Nolt · recording"));
        tray.setMenu(
            {{TrayMenuEntry::Kind::text, QStringLiteral("Recording 0:05"), false},
             {TrayMenuEntry::Kind::action, QStringLiteral("Pause recording"), true, QStringLiteral("Ctrl+Shift+P")},
             {TrayMenuEntry::Kind::separator, QString(), false},
             {TrayMenuEntry::Kind::action, QStringLiteral("New meeting"), false}});
        tray.show();
        QTRY_VERIFY(tray.available());
        const test::DBusMock watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                     QStringLiteral("/StatusNotifierWatcher"));
        const QList<QVariantList> registrations = watcher.calls(QStringLiteral("RegisterStatusNotifierItem"));
        QCOMPARE(registrations.size(), 1);
        QCOMPARE(registrations[0].value(0).toString(), QDBusConnection::sessionBus().baseService());

        QCOMPARE(itemProperty("Status"), QStringLiteral("(<'Active'>,)"));
        tray.setNeedsAttention(true);
        QCOMPARE(itemProperty("Status"), QStringLiteral("(<'NeedsAttention'>,)"));
        QCOMPARE(itemProperty("Id"), QStringLiteral("(<'app.nolt.Nolt'>,)"));
        QCOMPARE(itemProperty("Menu"), QStringLiteral("(<objectpath '/MenuBar'>,)"));
        // One 2 × 2 pixmap of opaque red, ARGB in network byte order.
        const QString pixmap = itemProperty("IconPixmap");
        QVERIFY2(pixmap.contains(QStringLiteral("2, 2, [byte 0xff, 0xff, 0x00, 0x00")), qPrintable(pixmap));
        QVERIFY2(itemProperty("ToolTip").contains(QStringLiteral("'Nolt · recording'")),
                 qPrintable(itemProperty("ToolTip")));
        // The badge beside the icon: none at first, then the recording's, then the pause's.
        QCOMPARE(itemProperty("XAyatanaLabel"), QStringLiteral("(<''>,)"));
        tray.setLabel(QStringLiteral("\u25CF"));
        QCOMPARE(itemProperty("XAyatanaLabel"), QStringLiteral("(<'\u25CF'>,)"));
        tray.setLabel(QStringLiteral("Paused"));
        QCOMPARE(itemProperty("XAyatanaLabel"), QStringLiteral("(<'Paused'>,)"));
        QCOMPARE(itemProperty("XAyatanaLabelGuide"), QStringLiteral("(<'Paused'>,)"));

        const QString layout = call(QString::fromLatin1(StatusNotifierTray::menuPath),
                                    QStringLiteral("com.canonical.dbusmenu.GetLayout"), {"0", "-1", "[]"});
        QVERIFY2(layout.contains(QStringLiteral("'label': <'Recording 0:05'>, 'enabled': <false>")) ||
                     layout.contains(QStringLiteral("'enabled': <false>, 'label': <'Recording 0:05'>")),
                 qPrintable(layout));
        QVERIFY2(layout.contains(QStringLiteral("'type': <'separator'>")), qPrintable(layout));
        QVERIFY2(layout.contains(QStringLiteral("'label': <'Pause recording'>")), qPrintable(layout));
        // Its keys as the menu's host shows them beside the label; the others have none.
        QVERIFY2(layout.contains(QStringLiteral("'shortcut': <[['Control', 'Shift', 'P']]>")), qPrintable(layout));
        QCOMPARE(layout.count(QStringLiteral("'shortcut'")), 1);

        QSignalSpy chosen(&tray, &StatusNotifierTray::entryChosen);
        call(QString::fromLatin1(StatusNotifierTray::menuPath), QStringLiteral("com.canonical.dbusmenu.Event"),
             {"2", "clicked", "<0>", "0"});
        // A text row and a disabled row choose nothing.
        call(QString::fromLatin1(StatusNotifierTray::menuPath), QStringLiteral("com.canonical.dbusmenu.Event"),
             {"1", "clicked", "<0>", "0"});
        call(QString::fromLatin1(StatusNotifierTray::menuPath), QStringLiteral("com.canonical.dbusmenu.Event"),
             {"4", "clicked", "<0>", "0"});
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0].value(0).toInt(), 1);

        QSignalSpy clicked(&tray, &StatusNotifierTray::activated);
        call(QString::fromLatin1(StatusNotifierTray::itemPath), QStringLiteral("org.kde.StatusNotifierItem.Activate"),
             {"0", "0"});
        QCOMPARE(clicked.size(), 1);
    }
};

class TrayWithoutHost : public QObject {
    Q_OBJECT

private slots:
    void isNotAvailableAndStillServesNothingBroken() {
        StatusNotifierTray tray(QDBusConnection::sessionBus(), QStringLiteral("app.nolt.Nolt"), QStringLiteral("Nolt"));
        QSignalSpy changed(&tray, &StatusNotifierTray::availableChanged);
        tray.show();
        // The refusal of the missing watcher comes back.
        QTest::qWait(300);
        QVERIFY(!tray.available());
        QCOMPARE(changed.size(), 0);
        tray.setMenu({{TrayMenuEntry::Kind::action, QStringLiteral("New meeting"), true}});
        QCOMPARE(itemProperty("Title"), QStringLiteral("(<'Nolt'>,)"));
    }

    // A menu entry's keys as the dbusmenu host reads them: the modifiers by name, then the key,
    // one list a press.
    void keysAreNamedAsTheMenuHostReadsThem() {
        const std::vector<std::pair<QString, DBusMenuShortcut>> rows{
            {QStringLiteral("Ctrl+Shift+P"), {{"Control", "Shift", "P"}}},
            {QStringLiteral("Ctrl+Alt+Left"), {{"Control", "Alt", "Left"}}},
            {QStringLiteral("Ctrl++"), {{"Control", "plus"}}},
            {QStringLiteral("Alt+-"), {{"Alt", "minus"}}},
            {QStringLiteral("Meta+F1"), {{"Super", "F1"}}},
            {QStringLiteral("Ctrl+K, Ctrl+S"), {{"Control", "K"}, {"Control", "S"}}},
        };
        for (const auto& [keys, expected] : rows) {
            QCOMPARE(dbusMenuShortcut(QKeySequence(keys, QKeySequence::PortableText)), expected);
        }
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"hosted", test::make<TrayWithHost>}, {"bare", test::make<TrayWithoutHost>}});
}

#include "TrayTests.moc"
