// The meeting store's two hot paths. Opening: a library of 1,000 meetings of 200 passages each
// loaded into the store (settings, folders, meetings, launch recovery, on its worker, until the
// list is published), next to the repository's load alone on the same files; targets: within
// 1.1x of the repository, under 1 s on 2 cores. Saving: one meeting of 5,000 passages written
// at once through the store (encoding, the backup of the previous version, atomic replace);
// target under 15 ms, else the write belongs off the main thread.
#include "app/store/MeetingStore.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/MeetingRepository.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/MeetingGenerator.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace nolt;

constexpr std::size_t kMeetings = 1'000;
constexpr std::size_t kPassages = 200;
constexpr std::size_t kLongPassages = 5'000;

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

std::filesystem::path scratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// A library written once per run, removed at exit.
struct BenchLibrary {
    std::filesystem::path root = scratchFolder("nolt-store-bench");
    UUID longMeeting;

    BenchLibrary() {
        MeetingRepository repository(root);
        if (!repository.openForWriting()) std::abort();
        bench::MeetingGenerator generate(11);
        for (std::size_t index = 0; index < kMeetings; ++index) {
            const Meeting meeting = generate.meeting(index, kPassages);
            if (!repository.writeMeeting(meeting)) std::abort();
            if (!repository.writeLocalState({.state = Meeting::State::ready}, meeting.id)) std::abort();
        }
    }
    ~BenchLibrary() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

BenchLibrary& library() {
    static BenchLibrary instance;
    return instance;
}

// What a store stands on.
struct StoreServices {
    ManualLoop loop;
    ThreadPool workers{1, "app.nolt.Nolt.store-bench"};
    PosixFileSystem files;
    std::filesystem::path trashFolder = scratchFolder("nolt-store-bench-trash");
    FreedesktopTrash trash{files, trashFolder, ::getuid()};
    FFmpegAudioFileOpener audio{files};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{.directory = std::nullopt, .mirrorToUnifiedLog = false}, files,
                      loop.clock(), mirror};

    ~StoreServices() {
        std::error_code ignored;
        std::filesystem::remove_all(trashFolder, ignored);
    }

    std::unique_ptr<MeetingStore> open(const std::filesystem::path& root) {
        auto store = std::make_unique<MeetingStore>(
            MeetingStore::Services{.loop = loop, .workers = workers, .files = files, .trash = trash, .audio = audio,
                                   .log = log, .engines = {}},
            root);
        if (!loop.runUntil([&] { return !store->loading().get(); }, 120)) std::abort();
        return store;
    }
};

void BM_OpenLibraryIntoStore(benchmark::State& state) {
    StoreServices services;
    std::size_t meetings = 0;
    for (auto _ : state) {
        std::unique_ptr<MeetingStore> store = services.open(library().root);
        meetings = store->meetings().get().size();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["meetings"] = static_cast<double>(meetings);
}

void BM_RepositoryLoadAlone(benchmark::State& state) {
    MeetingRepository repository(library().root);
    std::size_t meetings = 0;
    for (auto _ : state) {
        MeetingRepository::Library loaded = repository.loadMeetings();
        meetings = loaded.meetings.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["meetings"] = static_cast<double>(meetings);
}

void BM_SaveLongMeeting(benchmark::State& state) {
    const std::filesystem::path root = scratchFolder("nolt-store-bench-long");
    {
        MeetingRepository repository(root);
        if (!repository.openForWriting()) std::abort();
        bench::MeetingGenerator generate(5);
        if (!repository.writeMeeting(generate.meeting(0, kLongPassages))) std::abort();
    }
    StoreServices services;
    std::unique_ptr<MeetingStore> store = services.open(root);
    const UUID id = store->meetings().get().front().id;
    std::int64_t edit = 0;
    for (auto _ : state) {
        store->modify(
            id, [&](Meeting& meeting) { meeting.title = "Edit " + std::to_string(++edit); },
            MeetingStore::SaveTiming::immediate);
    }
    if (store->storageError().get()) std::abort();
    state.counters["documentMB"] = static_cast<double>(std::filesystem::file_size(
                                       MeetingRepository(root).directory(id) / "meeting.json")) /
                                   1e6;
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

BENCHMARK(BM_OpenLibraryIntoStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepositoryLoadAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLongMeeting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
