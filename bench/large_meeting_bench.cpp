// A meeting with a huge transcript: one meeting.json of about 200 MB (490,000 passages) opened as
// a launch opens it, the store's load on its worker (reading, decoding, launch recovery, the
// shared entry it publishes) and then the search's preparation of the same meeting. Reported: the
// peak resident memory each adds over what the process held before and what stays resident
// while its result is kept, per byte of the file, and the time each takes, next to reading the
// file's bytes alone. The fixture is written once, outside the clock and before the peak is
// reset. Target: the load with the search's preparation peaks under 3 bytes per byte of the
// file.
#include "app/store/LibraryLoad.h"
#include "app/store/MeetingSearchDocument.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/MeetingRepository.h"
#include "support/MeetingGenerator.h"
#include "support/ResidentPeak.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace nolt;

constexpr std::size_t kPassages = 490'000;
constexpr double kTargetPeakPerFileByte = 3.0;

// Launch recovery opens no recording of a meeting that is not being recorded.
class NoAudio final : public AudioFileOpener {
public:
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(const std::filesystem::path&) override {
        return std::unexpected(AudioFileError{});
    }
};

// The library of one huge meeting, its recordings on disk (a small file each) as in a library
// in use, removed at exit.
struct BenchLibrary {
    bench::ScratchFolder folder{"nolt-large-meeting-bench"};
    std::filesystem::path root = folder.path();
    PosixFileSystem files;
    std::filesystem::path document;
    std::int64_t bytes = 0;

    BenchLibrary() {
        MeetingRepository repository(root, files);
        if (!repository.openForWriting()) std::abort();
        {
            bench::MeetingGenerator generate(13);
            Meeting meeting = generate.meeting(0, kPassages);
            meeting.state = Meeting::State::ready;
            if (!repository.writeMeeting(meeting)) std::abort();
            if (!repository.writeLocalState({.state = Meeting::State::ready}, meeting.id)) std::abort();
            for (const AudioArtifact& track : meeting.audio) {
                const std::filesystem::path file = repository.directory(meeting.id) / track.relativePath;
                std::filesystem::create_directories(file.parent_path());
                std::FILE* out = std::fopen(file.c_str(), "wb");
                if (out == nullptr || std::fputs("audio", out) < 0 || std::fclose(out) != 0) std::abort();
            }
            document = repository.directory(meeting.id) / "meeting.json";
        }
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(document));
    }
};

BenchLibrary& library() {
    static BenchLibrary instance;
    return instance;
}

LibraryLoad::Result load() {
    static NoAudio audio;
    MeetingRepository repository(library().root, library().files);
    return LibraryLoad::run({.repository = repository,
                             .deviceID = "BENCH",
                             .now = Timestamp(800'000'000),
                             .engines = {},
                             .defaults = AppSettings(),
                             .firstLoad = false},
                            library().files, audio);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `work` run once per iteration: its peak above the process's resident memory before it, and
// what stays resident while its result is kept, per byte of the file; and its time, with the
// time of reading the file's bytes alone beside.
void measure(benchmark::State& state, const std::string& measure, const std::function<std::shared_ptr<void>()>& work,
             bool bounded) {
    const double fileBytes = static_cast<double>(library().bytes);
    double peak = 0;
    double kept = 0;
    double milliseconds = 0;
    double readMilliseconds = 0;
    for (auto _ : state) {
        readMilliseconds = millisecondsOf([] {
            benchmark::DoNotOptimize(
                library().files.readFile(library().document, DocumentCoding::maximumDocumentBytes));
        });
        std::int64_t before = 0;
        peak = static_cast<double>(bench::residentPeakOf([&] {
                   before = bench::residentStatus("VmRSS:");
                   std::shared_ptr<void> result;
                   milliseconds = millisecondsOf([&] { result = work(); });
                   kept = static_cast<double>(bench::residentStatus("VmRSS:") - before) / fileBytes;
               })) /
               fileBytes;
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_per_file_byte"] = peak;
    state.counters["kept_per_file_byte"] = kept;
    state.counters["ms"] = milliseconds;
    state.counters["read_ms"] = readMilliseconds;
    const std::string what = measure + " of a " + bench::figure(fileBytes / 1e6, "MB") + " meeting.json";
    if (bounded) {
        bench::summaryBound("Peak resident memory of " + what + ", per file byte", peak, kTargetPeakPerFileByte, "×");
    } else {
        bench::summaryFigure("Peak resident memory of " + what + ", per file byte", bench::figure(peak, "×"));
    }
    bench::summaryFigure("Time of " + what + " (reading its bytes alone " + bench::figure(readMilliseconds, "ms") + ")",
                         bench::figure(milliseconds, "ms"));
}

// The store's load alone; what it loaded is kept until the peak is read, as the store keeps it.
void BM_LoadOfALargeMeeting(benchmark::State& state) {
    library();
    measure(
        state, "the load", [] { return std::make_shared<LibraryLoad::Result>(load()); }, false);
}

// The load, then the search's preparation of the meeting it published, both kept as the app
// keeps them.
void BM_LoadAndSearchPreparationOfALargeMeeting(benchmark::State& state) {
    library();
    measure(
        state, "the load and the search's preparation",
        [] {
            auto loaded = std::make_shared<std::pair<LibraryLoad::Result, MeetingSearchDocument>>(
                load(), MeetingSearchDocument());
            if (loaded->first.meetings.size() != 1) std::abort();
            loaded->second = MeetingSearchDocument::of(*loaded->first.meetings.front());
            return loaded;
        },
        true);
}

// The search's preparation alone, of the meeting the store loaded and keeps: what preparing adds
// above the loaded meeting while it runs.
void BM_SearchPreparationOfALargeMeeting(benchmark::State& state) {
    library();
    const LibraryLoad::Result loaded = load();
    if (loaded.meetings.size() != 1) std::abort();
    measure(
        state, "the search's preparation",
        [&] { return std::make_shared<MeetingSearchDocument>(MeetingSearchDocument::of(*loaded.meetings.front())); },
        false);
}

BENCHMARK(BM_LoadOfALargeMeeting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndSearchPreparationOfALargeMeeting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchPreparationOfALargeMeeting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
