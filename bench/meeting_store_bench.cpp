// The meeting store's two hot paths. Opening: a library of 1,000 meetings of 200 passages each
// loaded into the store (settings, folders, meetings, launch recovery, on its worker, until the
// list is published), next to the repository's load alone on the same files, the two as a pair
// in random interleaved order; targets: within 1.1x of the repository, under 1 s on 2 cores.
// Saving: one meeting of 5,000 passages written at once through the store (encoding, the backup
// of the previous version, atomic replace); target under 15 ms, else the write belongs off the
// main thread, which is where the store's writer does it: the main thread's part is measured
// apart.
#include "app/store/MeetingStore.h"
#include "core/storage/MeetingRepository.h"
#include "support/MeetingGenerator.h"
#include "support/DiskFiles.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"
#include "support/app/StoreServices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace nolt;

constexpr std::size_t kMeetings = 1'000;
constexpr std::size_t kPassages = 200;
constexpr std::size_t kLongPassages = 5'000;

// A library written once per run, removed at exit; every recording a meeting names is on disk
// (a small file each), as in a library in use.
struct BenchLibrary {
    bench::ScratchFolder folder{"nolt-store-bench"};
    std::filesystem::path root = folder.path();

    BenchLibrary() {
        MeetingRepository repository(root, test::diskFiles());
        if (!repository.openForWriting()) std::abort();
        bench::MeetingGenerator generate(11);
        for (std::size_t index = 0; index < kMeetings; ++index) {
            const Meeting meeting = generate.meeting(index, kPassages);
            if (!repository.writeMeeting(meeting)) std::abort();
            for (const AudioArtifact& track : meeting.audio) {
                const std::filesystem::path file = repository.directory(meeting.id) / track.relativePath;
                std::filesystem::create_directories(file.parent_path());
                std::FILE* out = std::fopen(file.c_str(), "wb");
                if (out == nullptr || std::fputs("audio", out) < 0 || std::fclose(out) != 0) std::abort();
            }
            if (!repository.writeLocalState({.state = Meeting::State::ready}, meeting.id)) std::abort();
        }
    }
};

BenchLibrary& library() {
    static BenchLibrary instance;
    return instance;
}

// What a store stands on, over the plain file system.
struct BenchServices {
    bench::ScratchFolder trash{"nolt-store-bench-trash"};
    test::StoreServices services{trash.path(), test::StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> open(const std::filesystem::path& root) {
        std::unique_ptr<MeetingStore> store = services.open(root, {}, 120);
        if (!store) std::abort();
        return store;
    }
};

// Opening into the store against the repository's load alone, as a pair in random interleaved
// order (the first run in a process pays for growing the heap, whichever it is), and the
// opening's median against its bound. What a run opened or loaded is freed untimed, before the
// next run.
void BM_OpenIntoStoreAgainstRepository(benchmark::State& state) {
    library();
    BenchServices services;
    MeetingRepository repository(library().root, test::diskFiles());
    std::unique_ptr<MeetingStore> store;
    MeetingRepository::Library loaded;
    auto open = [&] {
        store = services.open(library().root);
        return store->meetings().get().size() == kMeetings;
    };
    auto load = [&] {
        loaded = repository.loadMeetings();
        return loaded.meetings.size() == kMeetings;
    };
    auto freed = [&] {
        store.reset();
        loaded = {};
        return true;
    };
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(9, open, load, freed);
        bench::reportPair(state, "Library of 1,000 meetings opened into the store vs the repository's load", runs, 1.1);
        if (runs.succeeded) {
            bench::summaryBound("Library of 1,000 meetings opened into the store", runs.nolt.median(), 1'000, "ms");
        }
    }
}

// The worker's part of opening alone (settings, folders, meetings, launch recovery).
void BM_LibraryLoadJob(benchmark::State& state) {
    library();
    BenchServices services;
    MeetingRepository repository(library().root, test::diskFiles());
    std::size_t meetings = 0;
    for (auto _ : state) {
        LibraryLoad::Result loaded = LibraryLoad::run({.repository = repository,
                                                       .deviceID = "BENCH",
                                                       .now = Timestamp(800'000'000),
                                                       .engines = {},
                                                       .defaults = AppSettings(),
                                                       .firstLoad = false},
                                                      services.services.files, services.services.audio);
        meetings = loaded.meetings.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["meetings"] = static_cast<double>(meetings);
}

// One edit of the long meeting, saved at once: the main thread's part (the hand-over to the
// writer) alone, or through to the disk (the writer's encoding, backup and atomic replace).
void saveLongMeeting(benchmark::State& state, bool toDisk) {
    const bench::ScratchFolder folder("nolt-store-bench-long");
    const std::filesystem::path& root = folder.path();
    {
        MeetingRepository repository(root, test::diskFiles());
        if (!repository.openForWriting()) std::abort();
        bench::MeetingGenerator generate(5);
        if (!repository.writeMeeting(generate.meeting(0, kLongPassages))) std::abort();
    }
    BenchServices services;
    std::unique_ptr<MeetingStore> store = services.open(root);
    const UUID id = store->meetings().get().front().id;
    std::int64_t edit = 0;
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        store->modify(
            id, [&](Meeting& meeting) { meeting.title = "Edit " + std::to_string(++edit); },
            MeetingStore::SaveTiming::immediate);
        if (toDisk) store->finishWrites();
    }
    // The main thread's part is what must stay under the bound: the write itself is the writer's.
    if (!toDisk) {
        bench::keep(state, "save on the main thread", runs);
        bench::keptBound("Save of a meeting of 5,000 passages, the main thread's part", "save on the main thread", 0.5,
                         15);
    }
    store->finishWrites();
    if (store->storageError().get()) std::abort();
    state.counters["documentMB"] = static_cast<double>(std::filesystem::file_size(
                                       MeetingRepository(root, test::diskFiles()).directory(id) / "meeting.json")) /
                                   1e6;
}

void BM_SaveLongMeetingMainThread(benchmark::State& state) { saveLongMeeting(state, false); }
void BM_SaveLongMeetingToDisk(benchmark::State& state) { saveLongMeeting(state, true); }

BENCHMARK(BM_OpenIntoStoreAgainstRepository)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryLoadJob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLongMeetingMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLongMeetingToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
