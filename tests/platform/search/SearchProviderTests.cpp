// The desktop's search asking Nolt over a private D-Bus session bus, as GNOME Shell and KRunner
// do: another process (gdbus) calls the search provider under the app's bus name, gets the
// meetings that match, their metas, and activates one, which opens the meeting through its
// "nolt://meeting/<id>" link. Over the library search service, the library is scored off the
// main thread, which answers other calls meanwhile.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include "app/shell/SystemSearchProvider.h"
#include "app/store/LibrarySearchService.h"
#include "core/async/ManualLoop.h"
#include "core/base/SerialQueue.h"
#include "platform/search/qt/DBusSearchProvider.h"
#include "platform/search/qt/KRunnerMatch.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

using namespace nolt;

namespace {

constexpr const char* busName = "app.nolt.Nolt";

// A meeting entry as the indexer sends it.
SystemSearchIndexer::Entry entry(const char* id, const char* title, const char* summary, double date) {
    return SystemSearchIndexer::Entry{*UUID::parse(id), title, summary, Timestamp(date), {}};
}

const char* budget = "11111111-1111-4111-8111-111111111111";
const char* roadmap = "22222222-2222-4222-8222-222222222222";
const char* hidden = "33333333-3333-4333-8333-333333333333";

}  // namespace

// The test is the library the provider asks, too.
class SearchOverDBus : public QObject, private SystemSearchProvider::Library {
    Q_OBJECT

private:
    void search(std::string_view text, std::stop_token, std::function<void(std::vector<UUID>)> answer) override {
        searched.emplace_back(text);
        // The library search: the budget meeting matches "budget", both match "review", and a
        // meeting that system search does not hold matches too.
        std::vector<UUID> found;
        if (text.find("budget") != std::string_view::npos || text.find("review") != std::string_view::npos) {
            found.push_back(*UUID::parse(budget));
        }
        if (text.find("review") != std::string_view::npos) found.push_back(*UUID::parse(roadmap));
        found.push_back(*UUID::parse(hidden));
        answer(std::move(found));
    }
    bool open(std::string_view link) override {
        opened.emplace_back(link);
        return true;
    }
    void activateApp() override { ++activations; }

    std::vector<std::string> searched;
    std::vector<std::string> opened;
    int activations = 0;
    SystemSearchProvider provider{*this};
    std::unique_ptr<DBusSearchProvider> served;

    // Runs gdbus against the app on the session bus, spinning the event loop meanwhile so the
    // provider answers; its standard output.
    QString call(const char* path, const char* method, const QStringList& arguments) {
        QProcess gdbus;
        QStringList all{QStringLiteral("call"),       QStringLiteral("--session"),     QStringLiteral("--dest"),
                        QString::fromLatin1(busName), QStringLiteral("--object-path"), QString::fromLatin1(path),
                        QStringLiteral("--method"),   QString::fromLatin1(method)};
        all += arguments;
        QSignalSpy done(&gdbus, &QProcess::finished);
        gdbus.start(QStringLiteral("gdbus"), all);
        if (!done.wait(20'000)) return QStringLiteral("timed out");
        const QString errors = QString::fromUtf8(gdbus.readAllStandardError());
        if (!errors.isEmpty()) qWarning("gdbus: %s", qPrintable(errors));
        return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerService(QString::fromLatin1(busName)));
        provider.index(
            {entry(budget, "Budget review", "Cut travel by a tenth.", 20), entry(roadmap, "Roadmap review", "", 10)});
        served = std::make_unique<DBusSearchProvider>(bus);
        QVERIFY(served->publish(provider));
    }

    void initialResultsAreTheLibrarysMatchesThatSystemSearchHolds() {
        const QString reply =
            call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetInitialResultSet", {"['review']"});
        QCOMPARE(reply, QStringLiteral("(['%1', '%2'],)")
                            .arg(QString::fromLatin1(budget).toUpper(), QString::fromLatin1(roadmap).toUpper()));
        QCOMPARE(searched.back(), std::string("review"));
        // One letter is not searched.
        const std::size_t before = searched.size();
        QCOMPARE(call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetInitialResultSet", {"['r']"}),
                 QStringLiteral("(@as [],)"));
        QCOMPARE(searched.size(), before);
    }

    void severalTermsAreSearchedTogether() {
        const QString reply = call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetInitialResultSet",
                                   {"['budget', 'travel']"});
        QVERIFY(reply.contains(QString::fromLatin1(budget).toUpper()));
        QCOMPARE(searched.back(), std::string("budget travel"));
    }

    void aSubsearchNarrowsThePreviousResults() {
        const QString previous =
            QStringLiteral("['%1', '%2']")
                .arg(QString::fromLatin1(roadmap).toUpper(), QString::fromLatin1(budget).toUpper());
        const QString reply = call(DBusSearchProvider::gnomePath,
                                   "org.gnome.Shell.SearchProvider2.GetSubsearchResultSet", {previous, "['budget']"});
        QCOMPARE(reply, QStringLiteral("(['%1'],)").arg(QString::fromLatin1(budget).toUpper()));
    }

    void metasCarryTheTitleAndSummary() {
        const QString reply =
            call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetResultMetas",
                 {QStringLiteral("['%1', '%2']").arg(QString::fromLatin1(budget), QString::fromLatin1(hidden))});
        QVERIFY2(reply.contains(QStringLiteral("'name': <'Budget review'>")), qPrintable(reply));
        QVERIFY2(reply.contains(QStringLiteral("'description': <'Cut travel by a tenth.'>")), qPrintable(reply));
        QVERIFY2(!reply.contains(QString::fromLatin1(hidden).toUpper()), qPrintable(reply));
    }

    void activatingAResultOpensItsMeetingLink() {
        const QString reply = call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.ActivateResult",
                                   {QString::fromLatin1(budget).toUpper(), "['budget']", "1234"});
        QCOMPARE(reply, QStringLiteral("()"));
        QCOMPARE(opened.size(), std::size_t{1});
        QCOMPARE(opened.back(), "nolt://meeting/" + QString::fromLatin1(budget).toUpper().toStdString());
        QCOMPARE(activations, 1);
    }

    void krunnerMatchesAndRuns() {
        const QString matches = call(DBusSearchProvider::krunnerPath, "org.kde.krunner1.Match", {"budget"});
        QVERIFY2(matches.contains(QStringLiteral("'Budget review'")), qPrintable(matches));
        QVERIFY2(matches.contains(QStringLiteral("'subtext': <'Cut travel by a tenth.'>")), qPrintable(matches));
        QCOMPARE(call(DBusSearchProvider::krunnerPath, "org.kde.krunner1.Match", {"b"}),
                 QStringLiteral("(@a(sssida{sv}) [],)"));
        QCOMPARE(call(DBusSearchProvider::krunnerPath, "org.kde.krunner1.Actions", {}),
                 QStringLiteral("(@a(sss) [],)"));
        call(DBusSearchProvider::krunnerPath, "org.kde.krunner1.Run", {QString::fromLatin1(roadmap).toUpper(), ""});
        QCOMPARE(opened.back(), "nolt://meeting/" + QString::fromLatin1(roadmap).toUpper().toStdString());
    }

    // The library search service scores the shell's question on its worker: held there, the
    // question waits while the main thread answers the shell's other calls, then comes with the
    // library's best matches. A newer question of the same shell stops the older one, which is
    // answered with nothing; KRunner's question is answered the same way.
    void theLibraryIsScoredWhileTheMainThreadAnswersOtherCalls() {
        ManualLoop loop;
        const test::TemporaryDirectory library;
        Meeting budgetReview{Timestamp(20)};
        budgetReview.id = *UUID::parse(budget);
        budgetReview.title = "Budget review";
        Meeting roadmapReview{Timestamp(10)};
        roadmapReview.id = *UUID::parse(roadmap);
        roadmapReview.title = "Roadmap review";
        const Published<MeetingList> meetings{MeetingList::of({budgetReview, roadmapReview})};
        SerialQueue scorer("search-test");
        LibrarySearchService search(
            loop, library.path(), test::diskFiles(), meetings, [] { return FolderDirectory{}; }, &scorer);
        // The library search over the meetings; nothing is opened.
        struct Searched final : SystemSearchProvider::Library {
            Searched(LibrarySearchService& search, const Published<MeetingList>& meetings)
                : service(search), listed(meetings) {}
            void search(std::string_view text, std::stop_token stop,
                        std::function<void(std::vector<UUID>)> found) override {
                service.rankedIDs(listed.get(), text, std::move(stop), std::move(found));
            }
            bool open(std::string_view) override { return false; }
            void activateApp() override {}
            LibrarySearchService& service;
            const Published<MeetingList>& listed;
        } searched(search, meetings);
        SystemSearchProvider overLibrary{searched};
        overLibrary.index({entry(budget, "Budget review", "", 20), entry(roadmap, "Roadmap review", "", 10)});
        served->withdraw();
        DBusSearchProvider dbus(QDBusConnection::sessionBus());
        QVERIFY(dbus.publish(overLibrary));
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("shell"));
        QVERIFY(client.isConnected());
        const QString server = QDBusConnection::sessionBus().baseService();
        const auto gnome = [&](const char* method, const QStringList& argument) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                server, QString::fromLatin1(DBusSearchProvider::gnomePath),
                QStringLiteral("org.gnome.Shell.SearchProvider2"), QString::fromLatin1(method));
            call << argument;
            return client.asyncCall(call, 20'000);
        };
        const auto turnUntil = [&](const std::function<bool()>& done) {
            QElapsedTimer waited;
            waited.start();
            while (!done() && waited.elapsed() < 20'000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                loop.runUntil([] { return false; }, 0.005);
            }
            return done();
        };
        const auto ids = [](const QDBusPendingCall& call) { return QDBusPendingReply<QStringList>(call).value(); };
        const QString budgetID = QString::fromLatin1(budget).toUpper();
        const QString roadmapID = QString::fromLatin1(roadmap).toUpper();

        std::atomic<bool> held = true;
        scorer.async([&] {
            while (held) std::this_thread::yield();
        });
        // Let go however the test ends, or the scorer would wait for ever when it goes.
        const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> letGo(
            &held, [](std::atomic<bool>* hold) { *hold = false; });
        const QDBusPendingCall stopped = gnome("GetInitialResultSet", {QStringLiteral("roadmap")});
        const QDBusPendingCall latest = gnome("GetInitialResultSet", {QStringLiteral("review")});
        const QDBusPendingCall metas = gnome("GetResultMetas", {budgetID});
        QVERIFY(turnUntil([&] { return metas.isFinished(); }));
        QVERIFY2(!latest.isFinished() && !stopped.isFinished(), "the question waits for the held worker");
        QVERIFY(QDBusPendingReply<QList<QVariantMap>>(metas).isValid());
        held = false;
        QVERIFY(turnUntil([&] { return latest.isFinished() && stopped.isFinished(); }));
        QCOMPARE(ids(latest), (QStringList{budgetID, roadmapID}));
        QCOMPARE(ids(stopped), QStringList{});

        QDBusMessage match =
            QDBusMessage::createMethodCall(server, QString::fromLatin1(DBusSearchProvider::krunnerPath),
                                           QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"));
        match << QStringLiteral("roadmap");
        const QDBusPendingCall matched = client.asyncCall(match, 20'000);
        QVERIFY(turnUntil([&] { return matched.isFinished(); }));
        const QList<KRunnerMatch> matches = qdbus_cast<QList<KRunnerMatch>>(matched.reply().arguments().value(0));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.front().id, roadmapID);
        QCOMPARE(matches.front().text, QStringLiteral("Roadmap review"));

        dbus.withdraw();
        QDBusConnection::disconnectFromBus(QStringLiteral("shell"));
        QVERIFY(served->publish(provider));
    }

    // Withdrawn, neither search reaches the provider, and it can be offered again.
    void aWithdrawnProviderIsAskedNothing() {
        served->withdraw();
        const std::size_t before = searched.size();
        QCOMPARE(
            call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetInitialResultSet", {"['budget']"}),
            QString());
        QCOMPARE(call(DBusSearchProvider::krunnerPath, "org.kde.krunner1.Match", {"budget"}), QString());
        QCOMPARE(searched.size(), before);
        QVERIFY(served->publish(provider));
        QVERIFY(
            call(DBusSearchProvider::gnomePath, "org.gnome.Shell.SearchProvider2.GetInitialResultSet", {"['budget']"})
                .contains(QString::fromLatin1(budget).toUpper()));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SearchOverDBus tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "SearchProviderTests.moc"
