// The buttons that open a web page, as the app's composition wires them: each hands its link to
// the desktop (the fake records what it was asked to open) rather than starting a browser itself.
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/ai/APIKeyProviderInfo.h"
#include "app/aisetup/PrivateSetupPanel.h"
#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/APIKeyPanelFacade.h"
#include "app/aisetup/qt/PrivateSetupFacade.h"
#include "app/base/qt/AppRoot.h"
#include "app/calendar/CalendarCenter.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/shell/AppServices.h"
#include "support/app/qt/TestApp.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;
using test::TestApp;

// Drives the settings and library facades as the window's controls would, then compares the fake
// desktop's list of opened links with the expected one. The table test collects one click per link
// button, and each click also returns the link it must open. The clicks reach the facades through
// AppRoot, so they run only after the TestApp has been built. The table test clears the list
// before each click, while the other test leaves it alone and expects it to stay empty throughout.
class DesktopLinksTests : public QObject {
    Q_OBJECT

    static AISetupFacade& aiSetup() { return *AppRoot::create(nullptr, nullptr)->settings()->aiSetup(); }

    // Today's calendar with one meeting under way that has a video link.
    static CalendarEvent meetingWithVideo(TestApp& app) {
        // The times are taken from the app loop's own clock, so the meeting is under way by the
        // clock the app reads: it began 300 before now and ends 600 after.
        const Timestamp now = app.loop().clock().now();
        CalendarEvent event{.id = "standup",
                            .provider = CalendarProviderKind::google,
                            .accountID = "work",
                            .calendarID = "primary",
                            .title = "Stand-up",
                            .start = now - 300.0,
                            .end = now + 600.0};
        event.conference =
            ConferenceLink{.url = "https://meet.google.com/abc-defg-hij", .kind = ConferenceLink::Kind::meet};
        CalendarOverview calendar{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
        calendar.upcoming.push_back(event);
        // This replaces the whole overview, and running the loop to idle lets work queued by the
        // change finish before a caller joins.
        app.services().calendar().overview.set(std::move(calendar));
        app.loop().runUntilIdle();
        // The list holds a copy, so a caller may change the returned event without touching the
        // published one.
        return event;
    }

private slots:
    void eachLinkButtonOpensItsPageThroughTheDesktop() {
        struct Case {
            const char* button;
            std::function<std::string(TestApp&)> click;  // clicks, and gives the link it must open
        };
        std::vector<Case> cases;
        // One row per provider, so a provider added to the table is covered without a change here.
        // The index is captured by value because the click runs after this loop has ended.
        for (int index = 0; index < static_cast<int>(APIKeyProviderInfo::all().size()); ++index) {
            cases.push_back({"Get a key", [index](TestApp&) {
                                 APIKeyPanelFacade& keys = *aiSetup().keys();
                                 // openKeyPage() takes no argument, so the provider has to be
                                 // chosen first.
                                 keys.setProviderIndex(index);
                                 keys.openKeyPage();
                                 return std::string(APIKeyProviderInfo::all()[static_cast<std::size_t>(index)].keyPage);
                             }});
        }
        cases.push_back({"Get Ollama", [](TestApp&) {
                             aiSetup().privateSetup()->act(static_cast<int>(PrivateSetupPanel::Action::getOllama));
                             return std::string(PrivateSetupPanel::ollamaDownloadPage);
                         }});
        cases.push_back({"Join on Google Meet", [](TestApp& app) {
                             const CalendarEvent event = meetingWithVideo(app);
                             app.library().upcoming.join(QString::fromStdString(event.key()));
                             return event.conference->url;
                         }});
        TestApp app;
        // The Ollama row dereferences this pointer, so a null one ends the test here.
        QVERIFY(aiSetup().privateSetup());
        for (const Case& each : cases) {
            app.layers.desktop->opened.clear();
            const std::string link = each.click(app);
            // Comparing the whole list fails on a wrong link, on none and on a link opened twice.
            QVERIFY2(app.layers.desktop->opened == std::vector<std::string>{link}, each.button);
        }
    }

    void joinOpensNothingForAMeetingWithoutAVideoLink() {
        TestApp app;
        CalendarEvent event = meetingWithVideo(app);
        // Only the local copy loses its link here; the app sees the change once the overview is
        // set again below.
        event.conference.reset();
        CalendarOverview calendar = app.services().calendar().overview.get();
        calendar.upcoming = {event};
        app.services().calendar().overview.set(std::move(calendar));
        app.library().upcoming.join(QString::fromStdString(event.key()));
        // This key matches no event in the calendar. The single check below covers both joins.
        app.library().upcoming.join(QStringLiteral("google|work|no-such-event"));
        QVERIFY(app.layers.desktop->opened.empty());
    }
};

NOLT_QT_TEST(DesktopLinksTests)
#include "DesktopLinksTests.moc"
