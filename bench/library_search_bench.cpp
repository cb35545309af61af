// The library search field as the person types, over a library of 5,000 meetings (120
// passages each, notes and a transcript): every keystroke asks the search service for the
// results of the new text, which the search worker narrows by the index and ranks, and is
// timed until the answer is back on the main loop. Reported per keystroke, p50 and p95 in
// milliseconds (target: p95 under 50 ms), and the main thread's part of it (the ask and
// taking the answer: main_p95_ms). The reference is the same typing with no index, every
// meeting searched in memory on one thread. Both start with the meetings prepared for
// scoring (the service's worker prepares them after its sync; the reference prepares them in
// its first search, timed as prepare_ms).
//
// The library is generated once into the temporary folder and removed at exit.

#include "support/DeterministicSequence.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingSearch.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/DocumentCoding.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using SteadyClock = std::chrono::steady_clock;

constexpr int kMeetings = 5'000;
constexpr int kPassages = 120;
const std::vector<std::string> kTyped{"budget review", "quasar", "roadmap for the launch", "w17x metrics"};

std::string sentence(bench::DeterministicSequence& random, int words) {
    static const std::vector<std::string> vocabulary = [] {
        std::vector<std::string> list{"project", "update", "budget",  "review", "launch",  "customer", "team",
                                      "design",  "plan",   "release", "hiring", "roadmap", "quarter",  "metrics"};
        for (int i = 0; i < 2000; ++i) list.push_back(fmt::format("w{}x", i));
        return list;
    }();
    std::string text;
    for (int i = 0; i < words; ++i) {
        const double u = static_cast<double>(random.below(1'000'000)) / 1'000'000.0;
        const std::size_t pick = static_cast<std::size_t>(u * u * u * static_cast<double>(vocabulary.size()));
        if (!text.empty()) text += ' ';
        text += vocabulary[std::min(pick, vocabulary.size() - 1)];
    }
    return text;
}

struct Library {
    std::filesystem::path root;
    std::vector<Meeting> meetings;

    Library() {
        root = std::filesystem::temp_directory_path() / fmt::format("nolt-search-bench-{}", ::getpid());
        std::filesystem::create_directories(root / "meetings");
        bench::DeterministicSequence random;
        PosixFileSystem files;
        for (int m = 0; m < kMeetings; ++m) {
            Meeting meeting{Timestamp(1000.0 * m)};
            meeting.title = sentence(random, 3);
            meeting.modifiedAt = Timestamp(1000.0 * m + 1);
            meeting.enhancedNotes = "## Summary\n- " + sentence(random, 12) + "\n- " + sentence(random, 12);
            meeting.roughNotes = sentence(random, 10);
            std::string transcript;
            for (int p = 0; p < kPassages; ++p) {
                TranscriptSegment passage;
                passage.source = p % 2 ? AudioArtifact::Source::system : AudioArtifact::Source::microphone;
                passage.text = sentence(random, 14);
                if (m % 50 == 0 && p == 7) passage.text += " quasar";
                transcript += passage.text + "\n";
                meeting.transcriptSegments.push_back(std::move(passage));
            }
            meeting.generatedTranscript = std::move(transcript);
            const std::filesystem::path folder = root / "meetings" / meeting.id.text();
            std::filesystem::create_directories(folder);
            (void)files.replaceAtomically(folder / "meeting.json", DocumentCoding::encoded(meeting).value());
            meetings.push_back(std::move(meeting));
        }
    }
    ~Library() { std::filesystem::remove_all(root); }
};

Library& library() {
    static Library generated;
    return generated;
}

// Returns the p95.
double report(benchmark::State& state, std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double q) {
        return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(q * milliseconds.size()))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["keystrokes"] = static_cast<double>(milliseconds.size());
    return at(0.95);
}

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The CPU time of the calling thread.
double threadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each keystroke's query differs from the one before, so the service's memo never answers.
template <class Search>
std::vector<double> typeEverything(Search&& search) {
    std::vector<double> milliseconds;
    for (const std::string& typed : kTyped) {
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            const auto start = SteadyClock::now();
            benchmark::DoNotOptimize(search(typed.substr(0, length)));
            milliseconds.push_back(millisecondsSince(start));
        }
    }
    return milliseconds;
}

void BM_SearchAsYouType(benchmark::State& state) {
    Library& lib = library();
    ManualLoop loop;
    PosixFileSystem files;
    Published<MeetingList> meetings(MeetingList::of(lib.meetings));
    LibrarySearchService service(loop, lib.root, files, meetings, [] { return FolderDirectory{}; });
    service.start();
    if (!loop.runUntil([&] { return service.status().get().kind != LibrarySearchService::Status::Kind::starting; },
                       600) ||
        service.status().get().kind != LibrarySearchService::Status::Kind::ready) {
        state.SkipWithError("the index did not sync");
        return;
    }
    // The worker prepares the meetings for scoring after the sync.
    if (!loop.runUntil([&] { return service.preparedMeetings() == lib.meetings.size(); }, 600)) {
        state.SkipWithError("the meetings were not prepared");
        return;
    }
    std::vector<double> milliseconds;
    // The main thread's own time per keystroke, the ask and taking the answer: its CPU time, as
    // it sleeps while the worker scores.
    std::vector<double> mainThread;
    bool answered = true;
    for (auto _ : state) {
        std::vector<double> round = typeEverything([&](const std::string& query) {
            const double before = threadMilliseconds();
            const std::int64_t answers = service.answers().get();
            service.ask(meetings.get(), query);
            answered = answered && loop.runUntil([&] { return service.answers().get() != answers; }, 60);
            mainThread.push_back(threadMilliseconds() - before);
            const std::vector<MeetingSearchResult>* results = service.remembered(meetings.get(), query);
            return results ? results->size() : 0;
        });
        milliseconds.insert(milliseconds.end(), round.begin(), round.end());
    }
    if (!answered) {
        state.SkipWithError("a keystroke was not answered");
        return;
    }
    std::sort(mainThread.begin(), mainThread.end());
    state.counters["main_p95_ms"] =
        mainThread[std::min(mainThread.size() - 1, static_cast<std::size_t>(0.95 * mainThread.size()))];
    const double p95 = report(state, std::move(milliseconds));
    bench::summaryBound("Library search per keystroke, 5,000 meetings, p95", p95, 50, "ms");
}
BENCHMARK(BM_SearchAsYouType)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchAsYouTypeInMemoryOnly(benchmark::State& state) {
    Library& lib = library();
    const FolderDirectory folders;
    std::vector<const Meeting*> all;
    for (const Meeting& meeting : lib.meetings) all.push_back(&meeting);
    // Prepared as the service prepares them on its first search, which is timed apart.
    MeetingSearchCache cache;
    const auto preparing = SteadyClock::now();
    MeetingSearch::results(all, "warm", folders, &cache);
    const double prepareMilliseconds =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - preparing).count();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        std::vector<double> round = typeEverything(
            [&](const std::string& query) { return MeetingSearch::results(all, query, folders, &cache).size(); });
        milliseconds.insert(milliseconds.end(), round.begin(), round.end());
    }
    report(state, std::move(milliseconds));
    state.counters["prepare_ms"] = prepareMilliseconds;
}
BENCHMARK(BM_SearchAsYouTypeInMemoryOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
