// The desktop's automation searching a library of 1,000 meetings (40 transcript passages each)
// through Nolt's D-Bus interface, against the same search asked of the meeting intent service
// in the process, in the same run and alternating with it: "SearchMeetings" of
// app.nolt.Nolt.Intents from a second connection to the bus, answered by the app's object once
// the search index has been read on a worker; then MeetingIntentService::searchMeetings on the
// app's loop (which of the two goes first alternates); then two no-op calls' round trips: the
// bus library's Peer.Ping, and the Intents object's Introspect, dispatched to the main thread
// as the intents' methods are. The app model and store are the real ones on the tests' fakes
// (AppModelParts). Each query is one of a few typed texts; the index is opened and synchronised
// once before the measurement, as it is after the first search. Reported as p50 and p95 in
// milliseconds of each, with the target worked out for each no-op call: the in-process figure
// plus 1.2 times the no-op call's ("met_p95" is 1 when the D-Bus p95 meets it with Ping, the
// stricter of the two).
//
// Needs a session bus of its own:
//   tests/support/services/private-session.sh bin/bench_qt_assistant_intents_bench
// The library is written into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusArgument>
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
#include "core/async/TaskScope.h"
#include "support/MeetingFileWriter.h"
#include "support/Summary.h"
#include "support/MeetingGenerator.h"
#include "support/app/AppModelParts.h"
#include "support/app/BlankMeetingGists.h"
#include "support/app/NoDraftMeetings.h"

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

struct Served {
    // The app model and the store on the tests' fakes; their loop is run by spin() below.
    test::AppModelParts parts{test::StoreServices::Files::plain};
    test::NoDraftMeetings drafts;
    test::BlankMeetingGists gists;
    std::unique_ptr<MeetingIntentService> intents;
    std::unique_ptr<MeetingIntentsBus> bus;
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench"));
    QString server = QDBusConnection::sessionBus().baseService();
    std::string failure;

    Served() {
        bench::MeetingGenerator generator(23);
        const test::MeetingFileWriter writer(parts.root);
        for (std::size_t index = 0; index < kMeetings; ++index) writer.write(generator.meeting(index, kPassages));
        if (!parts.open() || parts.store->meetings().get().size() != kMeetings) {
            failure = "the store did not load the library";
            return;
        }
        intents = std::make_unique<MeetingIntentService>(
            parts.loop, MeetingIntentService::Services{.model = *parts.model,
                                                       .store = *parts.store,
                                                       .drafts = drafts,
                                                       .files = parts.services.files,
                                                       .window = parts.raiser,
                                                       .gists = gists,
                                                       .workers = parts.services.workers});
        bus = std::make_unique<MeetingIntentsBus>(parts.loop, *intents);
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
    }

    // Runs the bus's events and the app's loop (where the workers' results come back) until
    // `done`; both paths wait in this same way.
    template <class Done>
    bool spin(Done&& done) {
        const auto deadline = SteadyClock::now() + std::chrono::minutes(2);
        while (!done()) {
            if (SteadyClock::now() > deadline) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            parts.loop.runUntilIdle();
        }
        return true;
    }

    QDBusMessage roundTrip(const QDBusMessage& call) {
        QDBusPendingCall pending = client.asyncCall(call, 60'000);
        (void)spin([&] { return pending.isFinished(); });
        return pending.reply();
    }

    MeetingIntentService::Answer inProcess(const std::string& query) {
        std::optional<MeetingIntentService::Answer> answer;
        TaskScope scope(parts.loop);
        scope.spawn([](MeetingIntentService& service, std::string text,
                       std::optional<MeetingIntentService::Answer>& into) -> Task<void> {
            into = co_await service.searchMeetings(std::move(text), kLimit);
        }(*intents, query, answer));
        (void)spin([&] { return answer.has_value(); });
        return answer.value_or(MeetingIntentService::Answer{.refusal = "no answer"});
    }

    // The meetings the bus answered with; none for an error reply.
    int overBus(const std::string& query) {
        QDBusMessage call = QDBusMessage::createMethodCall(server, QString::fromLatin1(MeetingIntentsBus::objectPath),
                                                           QString::fromLatin1(MeetingIntentsBus::interfaceName),
                                                           QStringLiteral("SearchMeetings"));
        call << QString::fromStdString(query) << kLimit;
        const QDBusMessage reply = roundTrip(call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return -1;
        return static_cast<int>(qdbus_cast<QList<QVariantMap>>(reply.arguments().at(1)).size());
    }

    // A call that does nothing: `peer` is the bus library's own Ping, answered on the app's
    // connection before Qt sees it; otherwise the object's Introspect, which Qt hands to the
    // main thread like the intents' methods.
    bool noOp(bool peer) {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            server, QString::fromLatin1(MeetingIntentsBus::objectPath),
            peer ? QStringLiteral("org.freedesktop.DBus.Peer") : QStringLiteral("org.freedesktop.DBus.Introspectable"),
            peer ? QStringLiteral("Ping") : QStringLiteral("Introspect"));
        return roundTrip(call).type() == QDBusMessage::ReplyMessage;
    }
};

Served& served() {
    static Served instance;
    return instance;
}

constexpr const char* kMeasure =
    "Meeting search over D-Bus, 1,000 meetings, p95 (bound: in-process p95 + 1.2 × Ping's)";

void BM_SearchMeetingsOverDBusAgainstInProcess(benchmark::State& state) {
    Served& s = served();
    if (!s.failure.empty()) {
        bench::summaryRow(kMeasure, "failed", "", "", "", false);
        state.SkipWithError(s.failure.c_str());
        return;
    }
    std::vector<double> bus, local, ping, introspect;
    bool busFirst = true;
    for (auto _ : state) {
        for (const std::string& query : kQueries) {
            // Each query runs twice in a row: which of the two goes first alternates, so that
            // neither always meets the caches the other warmed.
            int found = -1;
            MeetingIntentService::Answer answer;
            for (int turn = 0; turn < 2; ++turn) {
                const auto start = SteadyClock::now();
                if ((turn == 0) == busFirst) {
                    found = s.overBus(query);
                    bus.push_back(millisecondsSince(start));
                } else {
                    answer = s.inProcess(query);
                    local.push_back(millisecondsSince(start));
                }
            }
            busFirst = !busFirst;

            auto start = SteadyClock::now();
            bool pinged = s.noOp(true);
            ping.push_back(millisecondsSince(start));
            start = SteadyClock::now();
            pinged = s.noOp(false) && pinged;
            introspect.push_back(millisecondsSince(start));

            if (found < 0 || answer.refusal || !pinged || static_cast<std::size_t>(found) != answer.meetings.size()) {
                bench::summaryRow(kMeasure, "failed", "", "", "", false);
                state.SkipWithError("the bus and the service answered differently, or a call failed");
                return;
            }
        }
    }
    // The target, at the median and at the 95th percentile, for each no-op call.
    const auto target = [&](double at, const std::vector<double>& noOps) {
        return percentile(local, at) + 1.2 * percentile(noOps, at);
    };
    state.counters["dbus_p50_ms"] = percentile(bus, 0.50);
    state.counters["dbus_p95_ms"] = percentile(bus, 0.95);
    state.counters["inprocess_p50_ms"] = percentile(local, 0.50);
    state.counters["inprocess_p95_ms"] = percentile(local, 0.95);
    state.counters["ping_p50_ms"] = percentile(ping, 0.50);
    state.counters["ping_p95_ms"] = percentile(ping, 0.95);
    state.counters["introspect_p50_ms"] = percentile(introspect, 0.50);
    state.counters["introspect_p95_ms"] = percentile(introspect, 0.95);
    state.counters["target_ping_p50_ms"] = target(0.50, ping);
    state.counters["target_ping_p95_ms"] = target(0.95, ping);
    state.counters["target_introspect_p50_ms"] = target(0.50, introspect);
    state.counters["target_introspect_p95_ms"] = target(0.95, introspect);
    state.counters["met_p95"] = percentile(bus, 0.95) <= target(0.95, ping) ? 1 : 0;
    state.counters["searches"] = static_cast<double>(bus.size());
    bench::summaryBound(kMeasure, percentile(bus, 0.95), target(0.95, ping), "ms");
}
BENCHMARK(BM_SearchMeetingsOverDBusAgainstInProcess)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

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
