// The calendar model's hot paths on pages as large as the services send and larger: a Google
// Calendar events page of 2,500 events, a Microsoft Graph calendar view of 2,500 events (25 of
// its 100-event pages), and join-link detection over 10,000 event descriptions. Targets: each
// page under 25 ms, the descriptions under 100 ms, each judged by the median of single runs.
#include "core/calendar/ConferenceLinkDetector.h"
#include "core/calendar/GoogleCalendarAPI.h"
#include "core/calendar/MicrosoftGraphCalendarAPI.h"
#include "core/text/TimeZone.h"
#include "support/DeterministicSequence.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace nolt;

// Sets both how many events the two page builders write and how many the readers must return, so a
// reader that drops or merges even one event ends the run. The summary rows spell out "2,500" in
// their text, so a new value here needs those strings changed too.
constexpr int kEvents = 2500;
constexpr int kDescriptions = 10000;

using Sequence = bench::DeterministicSequence;

// These go into the JSON pages without passing through `escaped`, so a title holding a double
// quote, a backslash or a line break would make the page invalid. The slash and the UTF-8 "ü" need
// no escaping.
constexpr const char* kTitles[] = {
    "Weekly Sync with Acme Corp", "Q3 OKR review", "1:1 Ana / Bo",           "Design review",
    "Customer call: Zentrik",     "Standup",       "Planning Zürich offsite"};
constexpr const char* kSentences[] = {"Please review the roadmap before the call.",
                                      "We will go through the budget and the hiring plan.",
                                      "Dial-in numbers are listed below.",
                                      "Spellings: Quorvex = Kwor-vex; Zentrik",
                                      "Agenda: status, risks, next steps",
                                      "Products: Vantage+, Nolt",
                                      "Notes from last week are in the shared folder.",
                                      "Bring your questions about the release."};
constexpr const char* kLinks[] = {
    "https://us02web.zoom.us/j/81234567890?pwd=QWxhZGRpbjpvcGVu", "https://meet.google.com/abc-defg-hij",
    "https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2E%40thread.v2/0?context=%7b%7d",
    "https://acme.webex.com/meet/ana"};

// An HTML or plain description of a few hundred bytes; a third carry a join link, some a
// link that is no join link.
std::string description(Sequence& random) {
    std::string text;
    const bool html = random.below(2) == 0;
    // `n` is drawn once, before the first pass, giving three to six sentences. Drawing it in the
    // condition would change the length on each pass.
    for (std::size_t i = 0, n = 3 + random.below(4); i < n; ++i) {
        text += kSentences[random.below(std::size(kSentences))];
        text += html ? "<br>" : "\n";
    }
    // Of the six outcomes, 0 and 1 add a join link (the third), 2 adds the document link, and 3 to
    // 5 add nothing.
    switch (random.below(6)) {
        case 0:
        case 1: text += std::string("Join: ") + kLinks[random.below(std::size(kLinks))]; break;
        case 2: text += "Docs: https://docs.example.com/d/1a2b3c/edit?usp=sharing"; break;
        default: break;
    }
    return text;
}

// Escapes only what `description` can produce: quotes, backslashes and line feeds. Other control
// characters, such as a tab, would pass through raw and are not allowed inside a JSON string.
// UTF-8 bytes are copied unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        // The line feed becomes two characters, a backslash and an "n", so the plain descriptions
        // stay within one JSON string.
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

std::string googlePage() {
    Sequence random;
    std::string body = R"({"kind":"calendar#events","timeZone":"Europe/Berlin","nextPageToken":"CigKGjM=","items":[)";
    for (int i = 0; i < kEvents; ++i) {
        // Stays within 1 to 28, so the date always exists: event 27 falls on day 28 and event 28
        // is back on day 1. The events are therefore not in order of time.
        const int day = 1 + i % 28;
        // Start hours run from 8 to 16, and the end is written as half past the same hour, so no
        // event crosses midnight.
        const int hour = 8 + static_cast<int>(random.below(9));
        std::string attendees;
        // From no attendees to seven; with none the page carries an empty array. Only attendee 0
        // is marked as self, and it has the same address as the organizer.
        for (std::size_t a = 0, n = random.below(8); a < n; ++a) {
            attendees += fmt::format(R"({}{{"email":"person{}@example.com","displayName":"Person {}",)"
                                     R"("responseStatus":"accepted"{}}})",
                                     a ? "," : "", a, a, a == 0 ? R"(,"self":true)" : "");
        }
        // Doubled braces are fmt's escape for a literal one. The optional `hangoutLink` arrives as
        // an argument, which fmt does not parse, so text passed that way keeps single braces. It
        // is added to every third event from 0, 834 of the 2,500.
        body += fmt::format(
            R"({}{{"kind":"calendar#event","id":"evt{}","status":"confirmed","summary":"{}",)"
            R"("description":"{}","location":"Room {}",)"
            R"("start":{{"dateTime":"2024-05-{:02}T{:02}:00:00+02:00","timeZone":"Europe/Berlin"}},)"
            R"("end":{{"dateTime":"2024-05-{:02}T{:02}:30:00+02:00","timeZone":"Europe/Berlin"}},)"
            R"("iCalUID":"evt{}@google.com","organizer":{{"email":"person0@example.com"}},"attendees":[{}]{}}})",
            i ? "," : "", i, kTitles[random.below(std::size(kTitles))], escaped(description(random)), i % 9, day, hour,
            day, hour, i, attendees, i % 3 == 0 ? R"(,"hangoutLink":"https://meet.google.com/abc-defg-hij")" : "");
    }
    return body + "]}";
}

std::string graphPage() {
    Sequence random;
    // The `json` delimiter is needed because the text contains `(event)"`, whose closing
    // parenthesis and quote would end a plain raw string early.
    std::string body = R"json({"@odata.context":"https://graph.microsoft.com/v1.0/$metadata#Collection(event)",)json"
                       R"("@odata.nextLink":"https://graph.microsoft.com/v1.0/me/calendarView?$skiptoken=x","value":[)";
    for (int i = 0; i < kEvents; ++i) {
        const int day = 1 + i % 28;
        const int hour = 8 + static_cast<int>(random.below(9));
        std::string attendees;
        for (std::size_t a = 0, n = random.below(8); a < n; ++a) {
            attendees += fmt::format(R"({}{{"type":"required","status":{{"response":"accepted"}},)"
                                     R"("emailAddress":{{"name":"Person {}","address":"person{}@contoso.com"}}}})",
                                     a ? "," : "", a, a);
        }
        // Unlike the Google page, the times carry no offset: the zone stands only in the
        // `timeZone` field beside them. Events whose indexes differ by a multiple of 40 share a
        // series master, so 2,500 occurrences spread over 40 series, 62 or 63 in each.
        body += fmt::format(
            R"({}{{"id":"AAMkAGI2TG93AAA{}=","subject":"{}","bodyPreview":"{}","isAllDay":false,)"
            R"("isCancelled":false,"isOrganizer":false,"type":"occurrence","seriesMasterId":"AAMkMaster{}",)"
            R"("start":{{"dateTime":"2024-05-{:02}T{:02}:00:00.0000000","timeZone":"UTC"}},)"
            R"("end":{{"dateTime":"2024-05-{:02}T{:02}:30:00.0000000","timeZone":"UTC"}},)"
            R"("location":{{"displayName":"Room {}"}},"responseStatus":{{"response":"accepted"}},)"
            R"("organizer":{{"emailAddress":{{"name":"Person 0","address":"person0@contoso.com"}}}},)"
            R"("attendees":[{}]{}}})",
            i ? "," : "", i, kTitles[random.below(std::size(kTitles))], escaped(description(random)), i % 40, day, hour,
            day, hour, i % 9, attendees,
            i % 3 == 0 ? R"(,"onlineMeeting":{"joinUrl":"https://teams.microsoft.com/l/meetup-join/19%3am/0"})" : "");
    }
    return body + "]}";
}

void BM_GoogleEventsPage(benchmark::State& state) {
    // Built before the loop, so generating the text is in no run's time. The benchmark library may
    // call this function several times while it settles the iteration count, and each call builds
    // the page again.
    const std::string body = googlePage();
    const TimeZone zone = *TimeZone::named("Europe/Berlin");
    std::vector<double> runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        auto page = GoogleCalendarAPI::events(body, "google:me@example.com", "primary", "Work", zone);
        // Aborts the whole program, so that a failed or partial read can't be reported as a fast
        // one.
        if (!page || page->items.size() != kEvents) {
            std::abort();
        }
        benchmark::DoNotOptimize(page);
        // Taken while `page` is still alive, so this figure leaves out freeing the events; the
        // library's own time per iteration includes it.
        runs.push_back(bench::milliseconds(start));
    }
    state.SetLabel(fmt::format("{} events, {} KB", kEvents, body.size() / 1024));
    bench::keep(state, "google", runs);
    // Must name the key given to `keep` just above. 0.5 selects the median and 25 is the bound in
    // milliseconds.
    bench::keptBound("Google Calendar: read a page of 2,500 events, median", "google", 0.5, 25);
}
BENCHMARK(BM_GoogleEventsPage)->Unit(benchmark::kMillisecond);

void BM_GraphCalendarView(benchmark::State& state) {
    const std::string body = graphPage();
    const TimeZone zone = *TimeZone::named("Europe/Berlin");
    std::vector<double> runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        auto page = MicrosoftGraphCalendarAPI::events(body, "microsoft:me@contoso.com", "me@contoso.com",
                                                      "AAMk=", "Calendar", zone);
        // The same count check as for the Google page: all events have to come back from this
        // single body, although it is 25 times the service's page size.
        if (!page || page->items.size() != kEvents) {
            std::abort();
        }
        benchmark::DoNotOptimize(page);
        runs.push_back(bench::milliseconds(start));
    }
    state.SetLabel(fmt::format("{} events, {} KB", kEvents, body.size() / 1024));
    bench::keep(state, "graph", runs);
    bench::keptBound("Microsoft Graph: read a calendar view of 2,500 events, median", "graph", 0.5, 25);
}
BENCHMARK(BM_GraphCalendarView)->Unit(benchmark::kMillisecond);

void BM_ConferenceLinkDetection(benchmark::State& state) {
    Sequence random;
    std::vector<std::string> descriptions;
    for (int i = 0; i < kDescriptions; ++i) {
        // Kept unescaped, so the detector sees real line feeds and `<br>` tags, not their JSON
        // form.
        descriptions.push_back(description(random));
    }
    std::vector<double> runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        std::size_t found = 0;
        for (const std::string& text : descriptions) {
            // Adds one for each description with a detected link. Handing the total to
            // `DoNotOptimize` keeps the compiler from discarding the detection as unused work.
            found += ConferenceLinkDetector::detect(text).has_value();
        }
        benchmark::DoNotOptimize(found);
        // One entry covers the pass over all 10,000 descriptions, so the bound of 100 ms allows 10
        // microseconds for each on average.
        runs.push_back(bench::milliseconds(start));
    }
    state.SetLabel(fmt::format("{} descriptions", kDescriptions));
    bench::keep(state, "join links", runs);
    bench::keptBound("Join-link detection over 10,000 event descriptions, median", "join links", 0.5, 100);
}
BENCHMARK(BM_ConferenceLinkDetection)->Unit(benchmark::kMillisecond);

}  // namespace
