// The calendar center's local hot paths. Reading today's and tomorrow's events from a calendar
// folder of 2,000 event files, 100 of them daily series begun three months earlier, each in
// Europe/Berlin, with every occurrence mapped to an event (target: p95 under 20 ms). Deciding
// which of 1,000 of today's events are due a start reminder (target: p95 under 0.5 ms).
#include "core/calendar/CalendarSchedule.h"
#include "core/calendar/LocalCalendarMapping.h"
#include "core/files/PosixFileSystem.h"
#include "platform/calendar/VdirCalendarFolder.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using namespace nolt;

constexpr int kItems = 2000;
// Indices below this become the daily series, and the other 1,900 files hold one event each.
constexpr int kSeries = 100;

TimeZone berlin() { return *TimeZone::named("Europe/Berlin"); }

// Builds one calendar file holding a single half-hour event. The index sets the UID, so no two
// files share one, and also spreads the dates and hours, so the folder is the same on each run.
std::string eventFile(int index, bool series) {
    // Singles spread over thirty days from 2026-03-20; series daily from 2025-12-28.
    const int day = series ? 28 : 20 + index % 30;
    // A single's day runs from 20 to 49, and past 31 it rolls over into April: index 119 gives day
    // 49, which becomes 18 April.
    const int month = series ? 12 : (day > 31 ? 4 : 3);
    const int year = series ? 2025 : 2026;
    const int dayOfMonth = series ? day : (day > 31 ? day - 31 : day);
    const int hour = 8 + index % 9;
    // Argument 5 carries its own line ending, so a single event gets no blank line where a series
    // has its RRULE.
    return fmt::format(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:item-{0}\r\n"
        "DTSTAMP:20260301T000000Z\r\nDTSTART;TZID=Europe/Berlin:{1:04}{2:02}{3:02}T{4:02}0000\r\n"
        "DTEND;TZID=Europe/Berlin:{1:04}{2:02}{3:02}T{4:02}3000\r\n{5}SUMMARY:Meeting {0}\r\n"
        "LOCATION:https://meet.google.com/abc-defg-hij\r\nDESCRIPTION:Agenda: status, risks, next steps\r\n"
        "ATTENDEE;CN=Ana;PARTSTAT=ACCEPTED:mailto:ana@example.com\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        index, year, month, dayOfMonth, hour, series ? "RRULE:FREQ=DAILY\r\n" : "");
}

// Sorts its own copy and takes the value at 95% of the count: index 95 of 100 values, index 1900
// of 2,000. Needs at least one value.
double p95(std::vector<double> values) {
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

void BM_LocalEventsFrom2000Items(benchmark::State& state) {
    const bench::ScratchFolder folder("nolt-calendar-bench");
    const std::filesystem::path work = folder.path() / "work";
    std::filesystem::create_directories(work);
    for (int index = 0; index < kItems; ++index) {
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the timing starts.
        std::ofstream(work / fmt::format("item-{}.ics", index)) << eventFile(index, index < kSeries);
    }
    const std::vector<VdirCalendarFolder::Calendar> calendars{{work.string(), "work"}};
    PosixFileSystem files;
    const TimeZone zone = berlin();
    const Timestamp start = *zone.instant(CivilTime{.year = 2026, .month = 3, .day = 28});
    // Berlin's clocks go forward on 29 March 2026, so these two calendar days last 47 hours; the
    // zone works out the end instead of a fixed number of seconds. The files place 326 occurrences
    // between the two: 200 from the series and 126 singles.
    const Timestamp end = zone.addingDays(start, 2);
    std::vector<double> milliseconds;
    std::size_t count = 0;
    // Kept across refreshes, as the provider keeps it: the first read parses every file.
    VdirCalendarFolder::EventCache cache;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto snapshots = VdirCalendarFolder::events(files, calendars, start, end, zone, &cache);
        std::vector<CalendarEvent> events;
        for (const LocalCalendarEventSnapshot& snapshot : *snapshots)
            events.push_back(LocalCalendarMapping::event(snapshot));
        benchmark::DoNotOptimize(events);
        count = events.size();
        // Taken before the snapshots and events are destroyed, so freeing them is not in the
        // figure.
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    }
    state.counters["events"] = static_cast<double>(count);
    // The read with the empty cache, taken here because the next line moves the vector away. As
    // one value in 100 it cannot by itself be the p95, which has four values above it.
    state.counters["first_ms"] = milliseconds.front();
    const double p95ms = p95(std::move(milliseconds));
    state.counters["p95_ms"] = p95ms;
    bench::summaryBound("Today's and tomorrow's events from a calendar folder of 2,000, p95", p95ms, 20, "ms");
}
// With a fixed count the library does not rerun the function to find one, which would write the
// 2,000 files again and start from an empty cache.
BENCHMARK(BM_LocalEventsFrom2000Items)->Unit(benchmark::kMillisecond)->Iterations(100);

// Times the decision alone, over events built once. Starts run minute by minute from 30 minutes
// before now to 569 minutes after it, all on the same UTC day. From index 600 they repeat:
// event-600 matches event-0 in everything but its id.
void BM_ReminderDecisionOver1000Events(benchmark::State& state) {
    const Timestamp now = Timestamp::fromUnixSeconds(1774692000);  // 2026-03-28 10:00 UTC
    std::vector<CalendarEvent> events;
    for (int index = 0; index < 1000; ++index) {
        CalendarEvent event{.id = fmt::format("event-{}", index),
                            .provider = CalendarProviderKind::localCalendar,
                            .accountID = "eventKit:mac",
                            .calendarID = "work",
                            .title = fmt::format("Meeting {}", index % 50),
                            .start = now + 60.0 * (index % 600) - 1800,
                            .end = now + 60.0 * (index % 600)};
        if (index % 3 == 0)
            event.conference = ConferenceLink{.url = "https://zoom.us/j/1", .kind = ConferenceLink::Kind::zoom};
        events.push_back(std::move(event));
    }
    // Stays empty, so each iteration decides over the same input.
    const CalendarSchedule::OccurrenceKeys reminded;
    const TimeZone zone = TimeZone::utc();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CalendarSchedule::nudges(events, now, true, false, reminded, zone));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    }
    const double p95ms = p95(std::move(milliseconds));
    state.counters["p95_ms"] = p95ms;
    bench::summaryBound("Start reminders due among 1,000 of today's events, p95", p95ms, 0.5, "ms");
}
BENCHMARK(BM_ReminderDecisionOver1000Events)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
