// The desktop's search asking Nolt for meetings over D-Bus, with a library of 5,000 meetings
// (40 transcript passages each): GNOME Shell's two calls per keystroke (GetInitialResultSet,
// then GetResultMetas for the identifiers it got) and KRunner's one (Match), each answered by
// the app's search provider from the library search service's index through the session bus.
// Every keystroke's query differs from the one before. Reported per keystroke, p50 and p95 in
// milliseconds (target: p95 under 50 ms). The reference is the provider asked in the process.
// The generated meetings share one small vocabulary, so a query of whole words matches most of
// the library: a hard case for the ranking behind the provider.
//
// Needs a session bus of its own:
//   tests/support/services/dbusmock-session.sh none none '{}' bin/bench_qt_system_search_bench
// The library is written into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/SystemSearchIndexer.h"
#include "core/async/ThreadPool.h"
#include "app/shell/SystemSearchProvider.h"
#include "app/store/LibrarySearchService.h"
#include "app/base/qt/QtMainLoop.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/DocumentCoding.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "platform/search/qt/DBusSearchProvider.h"
#include "support/MeetingGenerator.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"

namespace {

using namespace nolt;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMeetings = 5'000;
constexpr std::size_t kPassages = 40;
const std::vector<std::string> kTyped{"billing bug", "launch friday", "zoë found", "wait for qa"};

struct Library {
    bench::ScratchFolder folder{"nolt-system-search-bench"};
    std::vector<Meeting> meetings;

    Library() {
        bench::MeetingGenerator generator(17);
        PosixFileSystem files;
        std::filesystem::create_directories(folder.path() / "meetings");
        for (std::size_t index = 0; index < kMeetings; ++index) {
            Meeting meeting = generator.meeting(index, kPassages);
            const std::filesystem::path place = folder.path() / "meetings" / meeting.id.text();
            std::filesystem::create_directories(place);
            (void)files.replaceAtomically(place / "meeting.json", DocumentCoding::encoded(meeting).value());
            meetings.push_back(std::move(meeting));
        }
    }
};

// Sends a call and runs the event loop (where the provider answers) until its reply is in.
QDBusMessage roundTrip(QDBusConnection& client, const QDBusMessage& call) {
    QDBusPendingCall pending = client.asyncCall(call, 5'000);
    while (!pending.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return pending.reply();
}

QStringList termsOf(const std::string& typed) {
    return QString::fromStdString(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void report(benchmark::State& state, std::vector<double> milliseconds, std::size_t answered) {
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double q) {
        return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(q * milliseconds.size()))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["keystrokes"] = static_cast<double>(milliseconds.size());
    state.counters["results"] = static_cast<double>(answered);
}

// The app's side of the provider: the library search's ranking; opening and raising do nothing.
class RankedLibrary final : public SystemSearchProvider::Library {
public:
    RankedLibrary(LibrarySearchService& search, const Published<MeetingList>& meetings)
        : search_(search), meetings_(meetings) {}
    void search(std::string_view text, std::stop_token stop, std::function<void(std::vector<UUID>)> found) override {
        search_.rankedIDs(meetings_.get(), text, std::move(stop), std::move(found));
    }
    bool open(std::string_view) override { return true; }
    void activateApp() override {}

private:
    LibrarySearchService& search_;
    const Published<MeetingList>& meetings_;
};

struct Served {
    Library library;
    PosixFileSystem files;
    const SystemClock realClock;
    QtMainLoop loop{realClock};
    Published<MeetingList> meetings{MeetingList::of(library.meetings)};
    LibrarySearchService librarySearch{loop, library.folder.path(), files, meetings, [] { return FolderDirectory{}; }};
    bench::ScratchFolder settingsFolder{"nolt-system-search-settings"};
    SettingsDefaults defaults{settingsFolder.path()};
    RankedLibrary ranked{librarySearch, meetings};
    SystemSearchProvider provider{ranked};
    ThreadPool workers{2, "bench-search-index"};
    // No onboarding file: no demo meeting is left out.
    LibraryReader reader{library.folder.path(), 3, 0.02, files};
    SystemSearchIndexer indexer{loop, workers, meetings, defaults, reader, provider};
    DBusSearchProvider dbus{QDBusConnection::sessionBus()};
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench"));
    QString server = QDBusConnection::sessionBus().baseService();
    bool ready = false;

    Served() {
        indexer.start();
        librarySearch.start();
        const auto deadline = SteadyClock::now() + std::chrono::minutes(10);
        while (SteadyClock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const auto kind = librarySearch.status().get().kind;
            if (kind == LibrarySearchService::Status::Kind::failed) return;
            // The entries are made on the pool and reach the provider on the loop.
            if (kind == LibrarySearchService::Status::Kind::ready &&
                librarySearch.preparedMeetings() == library.meetings.size() && provider.entryCount() == kMeetings) {
                break;
            }
        }
        ready = client.isConnected() && dbus.publish(provider) && provider.entryCount() == kMeetings;
    }

    QDBusMessage gnome(const char* method) const {
        return QDBusMessage::createMethodCall(server, QString::fromLatin1(DBusSearchProvider::gnomePath),
                                              QStringLiteral("org.gnome.Shell.SearchProvider2"),
                                              QString::fromLatin1(method));
    }
};

Served& served() {
    static Served instance;
    return instance;
}

// Runs `keystroke` for every prefix of every typed text, each timed; skips when not served.
// `measure`, when given, is the row of the keystrokes' p95 against the target.
template <class Keystroke>
void typeEverything(benchmark::State& state, Keystroke&& keystroke, const char* measure = nullptr) {
    Served& s = served();
    std::vector<double> milliseconds;
    auto row = [&] {
        if (measure == nullptr) return;
        bench::keep(state, measure, milliseconds);
        bench::keptBound(measure, measure, 0.95, 50);
    };
    if (!s.ready) {
        state.SkipWithError("the provider was not served (no session bus, or the index did not sync)");
        row();
        return;
    }
    std::size_t answered = 0;
    for (auto _ : state) {
        for (const std::string& typed : kTyped) {
            for (std::size_t length = 1; length <= typed.size(); ++length) {
                const auto start = SteadyClock::now();
                answered += keystroke(s, typed.substr(0, length));
                milliseconds.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
            }
        }
    }
    row();
    report(state, std::move(milliseconds), answered);
}

void BM_GnomeShellQuery(benchmark::State& state) {
    typeEverything(
        state,
        [](Served& s, const std::string& text) {
            QDBusMessage initial = s.gnome("GetInitialResultSet");
            initial << termsOf(text);
            const QDBusMessage ids = roundTrip(s.client, initial);
            const QStringList found =
                ids.arguments().isEmpty() ? QStringList{} : ids.arguments().first().toStringList();
            if (!found.isEmpty()) {
                QDBusMessage metas = s.gnome("GetResultMetas");
                metas << found;
                benchmark::DoNotOptimize(roundTrip(s.client, metas));
            }
            return static_cast<std::size_t>(found.size());
        },
        "GNOME Shell's search of 5,000 meetings over D-Bus, per keystroke, p95");
}
BENCHMARK(BM_GnomeShellQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KRunnerMatch(benchmark::State& state) {
    typeEverything(
        state,
        [](Served& s, const std::string& text) {
            QDBusMessage match =
                QDBusMessage::createMethodCall(s.server, QString::fromLatin1(DBusSearchProvider::krunnerPath),
                                               QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"));
            match << QString::fromStdString(text);
            benchmark::DoNotOptimize(roundTrip(s.client, match));
            // The matches' count is not read back here.
            return std::size_t{0};
        },
        "KRunner's search of 5,000 meetings over D-Bus, per keystroke, p95");
}
BENCHMARK(BM_KRunnerMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the same keystrokes asked of the provider in the process, no bus between.
void BM_ProviderInProcess(benchmark::State& state) {
    typeEverything(state, [](Served& s, const std::string& text) {
        std::vector<std::string> terms;
        for (const QString& term : termsOf(text)) terms.push_back(term.toStdString());
        std::optional<std::vector<std::string>> found;
        s.provider.results(terms, {}, [&found](std::vector<std::string> ids) { found = std::move(ids); });
        while (!found) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(s.provider.metas(*found));
        return found->size();
    });
}
BENCHMARK(BM_ProviderInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "bench_qt_system_search_bench: no session bus; run it under dbusmock-session.sh\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
