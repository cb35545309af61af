// The tray menu's "Start notes for" rows over DBusMenu, on a private session bus with the
// dbusmock StatusNotifierWatcher as the host: today's first five meetings are served under their
// heading, a click on one over the bus starts notes for that meeting, a meeting's time turns to
// "Now" when it starts, and an empty calendar says why in their place.
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/shell/qt/TrayController.h"
#include "core/base/ManualClock.h"
#include "platform/tray/qt/StatusNotifierTray.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// gdbus against this process's own menu, spinning the event loop meanwhile.
QString callMenu(const QString& method, const QStringList& arguments) {
    QProcess gdbus;
    // The base service is this connection's unique bus name, so the call reaches this very
    // process.
    QStringList all{QStringLiteral("call"),          QStringLiteral("--session"),
                    QStringLiteral("--dest"),        QDBusConnection::sessionBus().baseService(),
                    QStringLiteral("--object-path"), QString::fromLatin1(StatusNotifierTray::menuPath),
                    QStringLiteral("--method"),      method};
    // Ends gdbus's option parsing; otherwise an argument such as "-1" would be read as an option.
    all += QStringLiteral("--");
    all += arguments;
    // The wait has to run the event loop, because this process must answer the call gdbus is
    // making. A blocking wait would leave each waiting for the other.
    QSignalSpy done(&gdbus, &QProcess::finished);
    gdbus.start(QStringLiteral("gdbus"), all);
    if (!done.wait(20'000)) return QStringLiteral("timed out");
    // Error output is appended so that a failed call shows up in the messages of the checks that
    // print this text.
    return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed() + QString::fromUtf8(gdbus.readAllStandardError());
}

// Asks for the tree from the root item 0, to any depth (-1), with an empty list of property names,
// which means all properties.
QString layout() { return callMenu(QStringLiteral("com.canonical.dbusmenu.GetLayout"), {"0", "-1", "[]"}); }

// Gives six meetings, one more than the menu shows. The first began 60 before now and is still
// running; number 2, for example, runs from now + 7200 to now + 9000.
CalendarOverview today(Timestamp now) {
    CalendarOverview calendar{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
    for (int index = 0; index < 6; ++index) {
        calendar.upcoming.push_back(
            CalendarEvent{.id = "event-" + std::to_string(index),
                          .provider = CalendarProviderKind::google,
                          .accountID = "work",
                          .calendarID = "primary",
                          .title = index == 0 ? "Launch review" : "Call " + std::to_string(index),
                          .start = now + (index == 0 ? -60.0 : 3600.0 * index),
                          .end = now + 3600.0 * index + 1800});
    }
    return calendar;
}

}  // namespace

// Checks the menu from two sides: the text another process reads over the bus, and the
// controller's own rows. One controller goes through three calendars in turn, so each step starts
// from the state the last one left.
class TrayMeetingsTests : public QObject {
    Q_OBJECT

private slots:
    void todaysMeetingsAreServedAndAClickStartsNotesForOne() {
        ManualClock clock(Timestamp(800'000'000));
        Published<CalendarOverview> calendar{today(clock.now())};
        // The keys of the meetings notes were started for.
        struct Started final : TrayController::NotesStarter {
            std::vector<std::string> keys;
            void startNotesFor(const std::string& key) override { keys.push_back(key); }
        } starter;
        std::vector<std::string>& started = starter.keys;
        StatusNotifierTray tray(QDBusConnection::sessionBus(), QStringLiteral("app.nolt.Nolt"), QStringLiteral("Nolt"));
        // The controller is given pointers to the calendar, the clock and the starter. They are
        // declared before it and so outlive it.
        TrayController controller(tray, {.calendar = &calendar, .clock = &clock, .notes = &starter},
                                  {{TrayRow::Action::newMeeting, [] {}}, {TrayRow::Action::openApp, [] {}}});
        QTRY_VERIFY(tray.available());

        // gdbus prints the isolation marks around a meeting's title escaped.
        const QString served = layout();
        // The doubled backslash matches the escape as gdbus prints it, while the controller's own
        // titles, compared further down, hold the real characters.
        for (const QString& label : {QStringLiteral("Start notes for"),
                                     QStringLiteral("Now  \\u2068Launch review\\u2069"), QStringLiteral("Call 4")}) {
            QVERIFY2(served.contains(label), qPrintable(label + QStringLiteral(" in ") + served));
        }
        // "Call 4" is the fifth meeting and the last one shown; "Call 5" is the sixth and must be
        // left out.
        QVERIFY2(!served.contains(QStringLiteral("Call 5")), qPrintable(served));

        // DBusMenu's ids count the rows from 1.
        int launch = -1;
        // The id depends on the rows above the meeting, so it is looked up by title: a row at
        // index 3 has id 4.
        for (std::size_t index = 0; index < controller.rows().size(); ++index) {
            if (controller.rows()[index].title == "Now  \u2068Launch review\u2069")
                launch = static_cast<int>(index) + 1;
        }
        QVERIFY(launch > 0);
        callMenu(QStringLiteral("com.canonical.dbusmenu.Event"), {QString::number(launch), "clicked", "<0>", "0"});
        // Comparing the whole list also proves that one click starts notes once. It must come
        // before the calendar is replaced, since it reads the key from there.
        QCOMPARE(started, std::vector<std::string>{calendar.get().upcoming[0].key()});

        CalendarOverview soon{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
        soon.upcoming.push_back(CalendarEvent{.id = "soon",
                                              .provider = CalendarProviderKind::google,
                                              .title = "Soon",
                                              .start = clock.now() + 1.0,
                                              .end = clock.now() + 1800});
        calendar.set(std::move(soon));
        QVERIFY2(!layout().contains(QStringLiteral("Now  \\u2068Soon\\u2069")), qPrintable(layout()));
        // The meeting starts 1.0 ahead, so 1.5 takes the clock past its start. The calendar is not
        // set again, so the new title has to come from the clock alone.
        clock.advance(1.5);
        // The size is tested first because row 3 may not exist at the moment of a retry.
        QTRY_VERIFY2_WITH_TIMEOUT(controller.rows().size() > 3 && controller.rows()[3].title == "Now  \u2068Soon\u2069",
                                  qPrintable(layout()), 5000);
        QVERIFY2(layout().contains(QStringLiteral("Now  \\u2068Soon\\u2069")), qPrintable(layout()));

        // The three flags stay true, so the only thing missing is a meeting. The heading must go
        // along with the rows.
        calendar.set(CalendarOverview{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true});
        const QString empty = layout();
        QVERIFY2(empty.contains(QStringLiteral("No more meetings today")), qPrintable(empty));
        QVERIFY2(!empty.contains(QStringLiteral("Start notes for")), qPrintable(empty));
    }
};

NOLT_QT_TEST(TrayMeetingsTests)

#include "TrayMeetingsTests.moc"
