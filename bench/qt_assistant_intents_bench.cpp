// The desktop's automation searching a library of 1,000 meetings (40 transcript passages each)
// through Nolt's D-Bus interface, against the same search asked of the meeting intent service
// in the process, in the same run and alternating with it, over the real app model, store and
// search index: "SearchMeetings" of app.nolt.Nolt.Intents from a second connection to the bus,
// answered by the app's object once the index has been read on a worker, then
// MeetingIntentService::searchMeetings on the main loop, then a no-op call's round trip (the
// bus's Peer.Ping to the app's connection). Each query is one of a few typed texts; the index
// is opened and synchronised once before the measurement, as it is after the first search.
// Reported as p50 and p95 in milliseconds of each, with the target: a D-Bus p95 within the
// in-process p95 plus 1.2 times the no-op call's p95 ("met" is 1 when it holds).
//
// Needs a session bus of its own:
//   tests/support/services/private-session.sh bin/bench_qt_assistant_intents_bench
// The library is written into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assistant/MeetingIntentService.h"
#include "app/assistant/qt/MeetingIntentsBus.h"
#include "app/base/qt/QtMainLoop.h"
#include "app/capture/FakeAudioSystem.h"
#include "app/capture/MemoryDefaults.h"
#include "app/live/NoLiveSpeakerGuesses.h"
#include "app/live/NoLiveTranscription.h"
#include "core/async/TaskScope.h"
#include "core/base/SystemClock.h"
#include "support/MeetingFileWriter.h"
#include "support/MeetingGenerator.h"
#include "support/ScratchFolder.h"
#include "support/app/FakeAIService.h"
#include "support/app/StoreServices.h"

namespace {

using namespace nolt;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMeetings = 1'000;
constexpr std::size_t kPassages = 40;
constexpr int kLimit = 10;
const std::vector<std::string> kQueries{"billing bug", "launch friday", "zoë found", "wait for qa", "moves"};

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

// Runs the Qt event loop (where the app's side answers) until `done`.
template <class Done>
bool spinUntil(Done&& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = SteadyClock::now() + limit;
    while (!done()) {
        if (SteadyClock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QDBusMessage roundTrip(QDBusConnection& client, const QDBusMessage& call) {
    QDBusPendingCall pending = client.asyncCall(call, 60'000);
    (void)spinUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

struct Served {
    bench::ScratchFolder folder{"nolt-assistant-intents-bench"};
    test::StoreServices services{folder.path() / "Trash", test::StoreServices::Files::plain};
    const SystemClock realClock;
    QtMainLoop loop{realClock};
    std::unique_ptr<MeetingStore> store;
    test::FakeAIService ai;
    test::FakeAudioSystem audioSystem{realClock};
    test::MemoryDefaults recordingDefaults;
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    std::unique_ptr<PassageIssues> passageIssues;
    std::unique_ptr<ImportCenter> imports;
    NoLiveTranscription noLiveTranscript;
    NoLiveSpeakerGuesses noLiveSpeakers;
    std::unique_ptr<LiveRecording> live;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MeetingIntentService> intents;
    std::unique_ptr<MeetingIntentsBus> bus;
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench"));
    QString server = QDBusConnection::sessionBus().baseService();
    std::string failure;

    Served() {
        const std::filesystem::path library = folder.path() / "library";
        bench::MeetingGenerator generator(23);
        const test::MeetingFileWriter writer(library);
        for (std::size_t index = 0; index < kMeetings; ++index) writer.write(generator.meeting(index, kPassages));
        store = std::make_unique<MeetingStore>(MeetingStore::Services{.loop = loop,
                                                                      .workers = services.workers,
                                                                      .files = services.files,
                                                                      .trash = services.trash,
                                                                      .audio = services.audio,
                                                                      .log = services.log,
                                                                      .engines = [] { return TranscriptionEngines{}; }},
                                               library);
        if (!spinUntil([&] { return !store->loading().get(); }, std::chrono::seconds(120)) ||
            store->meetings().get().size() != kMeetings) {
            failure = "the store did not load the library";
            return;
        }
        passageIssues = std::make_unique<PassageIssues>(*store, loop.clock());
        imports = std::make_unique<ImportCenter>(ImportCenter::Services{.loop = loop,
                                                                        .store = *store,
                                                                        .files = services.files,
                                                                        .audio = services.audio,
                                                                        .workers = services.workers,
                                                                        .prompts = prompts,
                                                                        .alert = [](std::string) {},
                                                                        .refuseWhileLibraryBusy =
                                                                            [](LibraryBusyAction) { return false; }});
        live = std::make_unique<LiveRecording>(LiveRecording::Services{
            .loop = loop, .store = *store, .transcript = noLiveTranscript, .speakers = noLiveSpeakers});
        model = std::make_unique<AppModel>(AppModel::Services{.loop = loop,
                                                              .store = *store,
                                                              .ai = ai,
                                                              .workers = services.workers,
                                                              .files = services.files,
                                                              .audio = services.audio,
                                                              .audioSystem = audioSystem,
                                                              .recordingDefaults = recordingDefaults,
                                                              .defaults = defaults,
                                                              .prompts = prompts,
                                                              .log = services.log,
                                                              .passageIssues = *passageIssues,
                                                              .imports = *imports,
                                                              .makeCapture = nullptr,
                                                              .executableFingerprint = std::nullopt,
                                                              .microphoneAuthorized = [] { return true; },
                                                              .outputMonitorAllowed = [] { return true; },
                                                              .osVersion = [] { return std::string("12.5.0"); },
                                                              .hasAPIKey = [](AIProvider) -> Task<bool> { co_return true; },
                                                              .builtInWriterName = nullptr,
                                                              .vettedOllamaTags = {},
                                                              .live = *live});
        intents = std::make_unique<MeetingIntentService>(
            loop, MeetingIntentService::Services{.model = *model,
                                                 .store = *store,
                                                 .demoMeetingIDs = [](const std::filesystem::path&) { return std::set<UUID>{}; },
                                                 .createMeeting = [] { return std::optional<UUID>(); },
                                                 .files = services.files,
                                                 .bringToFront = [] {},
                                                 .gist = {},
                                                 .workers = services.workers});
        bus = std::make_unique<MeetingIntentsBus>(loop, *intents);
        if (!client.isConnected() || !bus->publish()) {
            failure = "the intents were not published on the session bus";
            return;
        }
        // The first search builds the index of the whole library.
        const MeetingIntentService::Answer first = inProcess(kQueries.front());
        if (first.refusal || first.meetings.empty()) failure = "the in-process search found nothing";
    }

    ~Served() {
        bus.reset();
        intents.reset();
        model.reset();
        live.reset();
        imports.reset();
        passageIssues.reset();
        if (store) store->finishWrites();
        store.reset();
    }

    MeetingIntentService::Answer inProcess(const std::string& query) {
        std::optional<MeetingIntentService::Answer> answer;
        TaskScope scope(loop);
        scope.spawn([](MeetingIntentService& service, std::string text,
                       std::optional<MeetingIntentService::Answer>& into) -> Task<void> {
            into = co_await service.searchMeetings(std::move(text), kLimit);
        }(*intents, query, answer));
        (void)spinUntil([&] { return answer.has_value(); });
        return answer.value_or(MeetingIntentService::Answer{.refusal = "no answer"});
    }

    // The meetings the bus answered with; none for an error reply.
    int overBus(const std::string& query) {
        QDBusMessage call = QDBusMessage::createMethodCall(server, QString::fromLatin1(MeetingIntentsBus::objectPath),
                                                           QString::fromLatin1(MeetingIntentsBus::interfaceName),
                                                           QStringLiteral("SearchMeetings"));
        call << QString::fromStdString(query) << kLimit;
        const QDBusMessage reply = roundTrip(client, call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return -1;
        return static_cast<int>(qdbus_cast<QList<QVariantMap>>(reply.arguments().at(1)).size());
    }

    bool ping() {
        const QDBusMessage call = QDBusMessage::createMethodCall(server, QString::fromLatin1(MeetingIntentsBus::objectPath),
                                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                                 QStringLiteral("Ping"));
        return roundTrip(client, call).type() == QDBusMessage::ReplyMessage;
    }
};

Served& served() {
    static Served instance;
    return instance;
}

void BM_SearchMeetingsOverDBusAgainstInProcess(benchmark::State& state) {
    Served& s = served();
    if (!s.failure.empty()) {
        state.SkipWithError(s.failure.c_str());
        return;
    }
    std::vector<double> bus, local, noOp;
    for (auto _ : state) {
        for (const std::string& query : kQueries) {
            auto start = SteadyClock::now();
            const int found = s.overBus(query);
            bus.push_back(millisecondsSince(start));

            start = SteadyClock::now();
            const MeetingIntentService::Answer answer = s.inProcess(query);
            local.push_back(millisecondsSince(start));

            start = SteadyClock::now();
            const bool pinged = s.ping();
            noOp.push_back(millisecondsSince(start));

            if (found < 0 || answer.refusal || !pinged || static_cast<std::size_t>(found) != answer.meetings.size()) {
                state.SkipWithError("the bus and the service answered differently, or a call failed");
                return;
            }
        }
    }
    const double target = percentile(local, 0.95) + 1.2 * percentile(noOp, 0.95);
    state.counters["dbus_p50_ms"] = percentile(bus, 0.50);
    state.counters["dbus_p95_ms"] = percentile(bus, 0.95);
    state.counters["inprocess_p50_ms"] = percentile(local, 0.50);
    state.counters["inprocess_p95_ms"] = percentile(local, 0.95);
    state.counters["noop_p50_ms"] = percentile(noOp, 0.50);
    state.counters["noop_p95_ms"] = percentile(noOp, 0.95);
    state.counters["target_ms"] = target;
    state.counters["met"] = percentile(bus, 0.95) <= target ? 1 : 0;
    state.counters["searches"] = static_cast<double>(bus.size());
}
BENCHMARK(BM_SearchMeetingsOverDBusAgainstInProcess)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "bench_qt_assistant_intents_bench: no session bus; run it under private-session.sh\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
