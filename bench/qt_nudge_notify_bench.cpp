// The meeting nudge notifier over the desktop's notification service (python3-dbusmock's
// notification daemon): a call nudge posted until the service's id is back (target: p95 under
// 50 ms), and 1,000 cycles of a call nudge posted and withdrawn, after which no notification of
// ours is left (target: 0). Run on a private session bus with the daemon, as
//   tests/support/services/dbusmock-session.sh org.freedesktop.Notifications notification_daemon
//     '{"capabilities": "body actions"}' build/release/bin/bench_qt_nudge_notify_bench
// (one command line).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/base/qt/QtMainLoop.h"
#include "app/nudges/MeetingNudgeNotifier.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/notify/qt/FreedesktopNotifier.h"
#include "support/Summary.h"
#include "support/qt/DBusMockCalls.h"

namespace {

using namespace nolt;
using Clock = std::chrono::steady_clock;

class NoMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

// How often the daemon was asked for `method`.
int callsOf(const QString& method) {
    return static_cast<int>(test::DBusMock(QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("/org/freedesktop/Notifications"))
                                .calls(method)
                                .size());
}

CallNudge zoomCall() {
    return CallNudge{
        .call = {.id = UUID::random(), .appKind = CallAppKind::zoom, .bundleID = "zoom", .startedAt = Timestamp(0)},
        .event = std::nullopt};
}

void postUntilShown(benchmark::State& state) {
    const SystemClock clock;
    QtMainLoop loop(clock);
    FreedesktopNotifier desktop;
    std::vector<double> rounds;
    for (auto _ : state) {
        const auto start = Clock::now();
        TaskScope scope(loop);
        bool done = false;
        scope.spawn([&]() -> Task<void> {
            Notification notification{.title = "Zoom is using your microphone", .body = "Start notes?"};
            const auto posted = co_await desktop.post(std::move(notification));
            if (posted) desktop.withdraw(*posted);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        rounds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    bench::keep(state, "posted", rounds);
    bench::keptBound("Call nudge posted until the notification service's id is back, p95", "posted", 0.95, 50);
    std::sort(rounds.begin(), rounds.end());
    state.counters["p95ms"] = rounds[std::min(rounds.size() - 1, rounds.size() * 95 / 100)];
}
BENCHMARK(postUntilShown)->Unit(benchmark::kMillisecond)->Iterations(200);

constexpr const char* kCyclesMeasure = "Nudge notifications left after 1,000 posted and withdrawn";

void thousandCycles(benchmark::State& state) {
    const SystemClock clock;
    QtMainLoop loop(clock);
    FreedesktopNotifier desktop;
    PosixFileSystem files;
    NoMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    for (auto _ : state) {
        const int notifiedBefore = callsOf(QStringLiteral("Notify"));
        const int closedBefore = callsOf(QStringLiteral("CloseNotification"));
        {
            MeetingNudgeNotifier nudges(loop, desktop, log);
            nudges.install();
            // Every other nudge is withdrawn while its post is still under way; each cycle waits
            // until the service has closed what it showed, as a person's pace would.
            auto settled = [&](int notified) {
                const auto deadline = Clock::now() + std::chrono::seconds(5);
                while (Clock::now() < deadline) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                    const int shown = callsOf(QStringLiteral("Notify")) - notifiedBefore;
                    const int closed = callsOf(QStringLiteral("CloseNotification")) - closedBefore;
                    if (shown >= notified && closed >= shown) return;
                }
            };
            for (int cycle = 0; cycle < 1000; ++cycle) {
                const CallNudge nudge = zoomCall();
                nudges.postCall(nudge);
                if (cycle % 2 == 1) {
                    // Without a notification service nothing is ever shown: the run ends with
                    // an error instead of waiting for it.
                    const auto deadline = Clock::now() + std::chrono::seconds(5);
                    while (callsOf(QStringLiteral("Notify")) - notifiedBefore < cycle + 1) {
                        if (Clock::now() > deadline) {
                            bench::summaryRow(kCyclesMeasure, "failed", "", "", "", false);
                            state.SkipWithError("the notification service showed nothing");
                            return;
                        }
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                    }
                    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
                }
                nudges.remove("call-start-" + nudge.call.id.text());
                settled(cycle + 1);
            }
            state.counters["shownLeft"] = static_cast<double>(nudges.count());
        }
        state.counters["idsLeft"] = (callsOf(QStringLiteral("Notify")) - notifiedBefore) -
                                    (callsOf(QStringLiteral("CloseNotification")) - closedBefore);
        // Ours are left when either the notifier still holds one or the service still shows one.
        bench::summaryBound(kCyclesMeasure,
                            std::max(state.counters["shownLeft"].value, state.counters["idsLeft"].value), 0, "");
    }
}
BENCHMARK(thousandCycles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
