// The tray menu rebuilt when today's calendar changes, with 50 meetings left today: the
// controller reads the calendar, makes the "Start notes for" rows of the first five and hands the
// whole menu (and the badge image) to the tray item, which is served to nobody (no session bus).
// Target: p95 under 2 ms per rebuild.
#include <QDBusConnection>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/shell/qt/TrayController.h"
#include "core/base/ManualClock.h"
#include "platform/tray/qt/StatusNotifierTray.h"
#include "support/Summary.h"

namespace {

using namespace nolt;

CalendarOverview today(Timestamp now, int round) {
    CalendarOverview calendar{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
    for (int index = 0; index < 50; ++index) {
        calendar.upcoming.push_back(
            CalendarEvent{.id = "event-" + std::to_string(index),
                          .provider = CalendarProviderKind::google,
                          .accountID = "work",
                          .calendarID = "primary",
                          // Each round differs, so that each one rebuilds.
                          .title = "Meeting " + std::to_string(index) + " of round " + std::to_string(round),
                          .start = now + 600.0 * index - 300,
                          .end = now + 600.0 * index + 1500});
    }
    return calendar;
}

void trayRowsFor50Meetings(benchmark::State& state) {
    ManualClock clock(Timestamp(800'000'000));
    Published<CalendarOverview> calendar{CalendarOverview{}};
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/nolt-bench-bus"),
                                                               QStringLiteral("nolt-tray-bench-none"));
    StatusNotifierTray tray(none, QStringLiteral("app.nolt.Nolt"), QStringLiteral("Nolt"));
    // Offered, never clicked here.
    struct NoNotes final : TrayController::NotesStarter {
        void startNotesFor(const std::string&) override {}
    } notes;
    TrayController controller(tray, {.calendar = &calendar, .clock = &clock, .notes = &notes},
                              {{TrayRow::Action::newMeeting, [] {}}, {TrayRow::Action::openApp, [] {}}});
    std::vector<CalendarOverview> rounds;
    for (int round = 0; round < 1000; ++round) rounds.push_back(today(clock.now(), round));
    std::vector<double> measured;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CalendarOverview overview = rounds[next++ % rounds.size()];
        state.ResumeTiming();
        const auto start = bench::SteadyClock::now();
        calendar.set(std::move(overview));
        measured.push_back(bench::milliseconds(start));
    }
    state.counters["rows"] = static_cast<double>(controller.rows().size());
    state.counters["p50_ms"] = bench::percentile(measured, 0.50);
    state.counters["p95_ms"] = bench::percentile(measured, 0.95);
    bench::keep(state, "tray rows", measured);
    bench::keptBound("Tray menu rebuilt for 50 meetings left today, p95", "tray rows", 0.95, 2);
}
BENCHMARK(trayRowsFor50Meetings)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
