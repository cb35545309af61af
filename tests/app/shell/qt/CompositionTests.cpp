// The running app's composition, built as `make run` builds it but headless and over fakes of
// the platform layers (FakePlatform): a temporary home (library, logs, caches) and no session
// bus for the window's and the shell's own D-Bus parts. What it leaves unbuilt must be exactly
// the checked-in list src/app/shell/data/not-built.txt: a part left unset that the list lacks
// fails, and so does a listed entry that is now built, so the list shrinks in step with the work.
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/qt/AppRoot.h"
#include "app/settings/UpdateSettings.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/AppComposition.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/updates/qt/UpdateSettingsFacade.h"
#include "app/store/MeetingStore.h"
#include "platform/instance/LaunchRequest.h"
#include "platform/search/SearchProvider.h"
#include "support/app/qt/FakePlatform.h"
#include "support/app/UpdateSigningKey.h"
#include "support/app/qt/ScratchHome.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;
using nolt::test::FakePlatform;
using nolt::test::ScratchHome;

namespace {

std::vector<std::string> checkedInList() {
    std::ifstream file(std::string(NOLT_SOURCE_DIR) + "/src/app/shell/data/not-built.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && !line.starts_with('#')) lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

class CompositionTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        home_.emplace();
        QVERIFY(home_->isValid());
    }

    // The other tests of the program run in the environment they were given.
    void cleanupTestCase() { home_.reset(); }

    void theCompositionLeavesUnbuiltExactlyWhatTheListHolds() {
        FakePlatform layers(home_->path());
        const std::unique_ptr<AppComposition> composition =
            AppComposition::build(layers.platform(), LaunchRequest{}, 0);
        QVERIFY(composition);
        QCOMPARE(composition->startupProblem(), QString());

        const std::vector<std::string> unbuilt = composition->notBuilt().lines();
        // What the list would hold now, for whoever updates it.
        const std::filesystem::path artifacts = std::filesystem::path(NOLT_BINARY_DIR) / "artifacts";
        std::filesystem::create_directories(artifacts);
        std::ofstream(artifacts / "not-built.txt") << joined(unbuilt);
        const std::vector<std::string> listed = checkedInList();
        QVERIFY2(std::ranges::is_sorted(listed), "not-built.txt must stay sorted");
        std::vector<std::string> missing;
        std::ranges::set_difference(unbuilt, listed, std::back_inserter(missing));
        std::vector<std::string> nowBuilt;
        std::ranges::set_difference(listed, unbuilt, std::back_inserter(nowBuilt));
        QVERIFY2(missing.empty(),
                 ("left unset but not in not-built.txt (the whole list now is in artifacts/not-built.txt):\n" +
                  joined(missing))
                     .c_str());
        QVERIFY2(nowBuilt.empty(), ("built now, so remove from not-built.txt:\n" + joined(nowBuilt)).c_str());
    }

    // The two ways to bring a recording into the library are wired, not stand-ins.
    void importingRecordingsIsWired() {
        FakePlatform layers(home_->path());
        const std::unique_ptr<AppComposition> composition =
            AppComposition::build(layers.platform(), LaunchRequest{}, 0);
        QVERIFY(composition);
        const std::vector<std::string> unbuilt = composition->notBuilt().lines();
        for (const char* name :
             {"hook MainWindow.importAudio", "hook MainWindow.chooseAndImport", "command importRecordings"}) {
            const bool listed =
                std::ranges::any_of(unbuilt, [name](const std::string& line) { return line.starts_with(name); });
            QVERIFY2(!listed, name);
        }
    }

    // Notes a writer returns are reviewed before they are stored: an attendee nobody noted goes.
    void writtenNotesLoseWhatTheirSourcesDoNotHold() {
        FakePlatform layers(home_->path());
        const std::unique_ptr<AppComposition> composition =
            AppComposition::build(layers.platform(), LaunchRequest{}, 0);
        QVERIFY(composition);
        const AppModel& model = composition->services()->model();
        const std::string reviewed = model.notesReview->review(
            "## Attendees\n- Alice\n- Mallory\n\n## Summary\nLaunch moved", "- Alice", "Alice: hello.");
        QCOMPARE(reviewed, std::string("## Attendees\n- Alice\n\n## Summary\nLaunch moved"));
    }

    // A launch that another instance serves hands it the request and ends: it builds nothing and
    // connects to no device (a sound-server connection torn down right after its start can abort
    // inside libpulse).
    void aForwardedLaunchConnectsToNothing() {
        FakePlatform layers(home_->path());
        layers.instance.role = AppInstance::Role::forwarded;
        const LaunchRequest request{.links = {"nolt://meeting/1"}};
        QVERIFY(!AppComposition::build(layers.platform(), request, 0));
        QCOMPARE(layers.instance.claims.size(), std::size_t(1));
        QCOMPARE(layers.instance.claims[0].links, request.links);
        QCOMPARE(layers.connections, 0);
    }

    // A later launch's request raises the running app's window, as its own launch does; once
    // the app is gone no request reaches what is left of it.
    void laterLaunchesReachTheAppOnlyWhileItRuns() {
        FakePlatform layers(home_->path());
        {
            const std::unique_ptr<AppComposition> composition =
                AppComposition::build(layers.platform(), LaunchRequest{}, 0);
            QVERIFY(composition);
            QSignalSpy raised(AppRoot::create(nullptr, nullptr)->shell(), &ShellFacade::activationRequested);
            layers.instance.activated();
            layers.instance.actionRequested(std::string(LaunchRequest::startNotes));
            QCOMPARE(raised.count(), 2);
        }
        QVERIFY(!layers.instance.activated);
        QVERIFY(!layers.instance.opened);
        QVERIFY(!layers.instance.actionRequested);
        QVERIFY(!layers.session.preparingForShutdown);
    }

    // Once the window shows, the desktop's search is offered the library: it finds a meeting by
    // its title and opens the one chosen. It is withdrawn before the app's parts go.
    void theDesktopsSearchFindsTheLibraryWhileTheAppRuns() {
        FakePlatform layers(home_->path());
        {
            const std::unique_ptr<AppComposition> composition =
                AppComposition::build(layers.platform(), LaunchRequest{}, 0);
            QVERIFY(composition);
            MeetingStore& store = composition->services()->store();
            Meeting meeting{Timestamp(800'000'000)};
            meeting.title = "Budget review";
            QVERIFY(store.insertImported(meeting, false));
            QVERIFY(!layers.search.offered);
            ShellFacade* shell = AppRoot::create(nullptr, nullptr)->shell();
            shell->windowShown();
            SearchProvider* offered = layers.search.offered;
            QVERIFY(offered);
            // Answered once the library is scored, off the main thread.
            const auto resultsFor = [&](const std::string& text) {
                std::optional<std::vector<std::string>> answer;
                offered->results({text}, {}, [&answer](std::vector<std::string> ids) { answer = std::move(ids); });
                return layers.loop.runUntil([&] { return answer.has_value(); }, 30)
                           ? *answer
                           : std::vector<std::string>{"unanswered"};
            };
            // The indexer hands the provider its entries in the background.
            for (int turn = 0; turn < 300 && resultsFor("budget").empty(); ++turn) {
                layers.loop.runUntil([] { return false; }, 0.1);
            }
            QCOMPARE(resultsFor("budget"), std::vector<std::string>{meeting.id.text()});
            QVERIFY(resultsFor("roadmap").empty());
            QSignalSpy raised(shell, &ShellFacade::activationRequested);
            offered->activate(meeting.id.text());
            QCOMPARE(store.selectedID().get(), std::optional<UUID>(meeting.id));
            QCOMPARE(raised.count(), 1);
        }
        QVERIFY(!layers.search.offered);
        QCOMPARE(layers.search.withdrawals, 1);
    }

    // Packagers and administrators turn updates on by naming a feed and its signing key in the
    // app's settings before it starts: only with both does the updater offer its switches, and
    // then checking asks the feed.
    void aFeedAndItsKeyInTheSettingsTurnUpdatesOn() {
        const test::UpdateSigningKey key;
        constexpr std::string_view feed = "https://updates.example.com/nolt/appcast.json";
        const struct {
            const char* name;
            std::string_view feed;
            std::string key;
            bool on;
        } cases[] = {{"neither", "", "", false},
                     {"only the feed", feed, "", false},
                     {"a feed in the clear", "http://updates.example.com/nolt/appcast.json", key.publicHex(), false},
                     {"the feed and its key", feed, key.publicHex(), true}};
        for (const auto& c : cases) {
            FakePlatform layers(home_->path());
            if (!c.feed.empty()) layers.defaults.set(UpdateSettings::feedKey, std::string(c.feed));
            if (!c.key.empty()) layers.defaults.set(UpdateSettings::publicKeyKey, c.key);
            const std::unique_ptr<AppComposition> composition =
                AppComposition::build(layers.platform(), LaunchRequest{}, 0);
            QVERIFY2(composition, c.name);
            UpdateSettingsFacade* updates = AppRoot::create(nullptr, nullptr)->updates();
            QVERIFY2(updates, c.name);
            QVERIFY2(updates->updatesOn() == c.on, c.name);
            QVERIFY2(updates->offReason().isEmpty() == c.on, c.name);
            if (!c.on) continue;
            updates->checkForUpdates();
            const auto asked = [&layers, feed] {
                return std::ranges::any_of(layers.http->sent(),
                                           [feed](const HTTPRequest& sent) { return sent.url == feed; });
            };
            QVERIFY2(layers.loop.runUntil(asked, 30), c.name);
        }
    }

private:
    std::optional<ScratchHome> home_;
};

NOLT_QT_TEST(CompositionTests)
#include "CompositionTests.moc"
