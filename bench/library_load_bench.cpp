// Opening the library: every meeting of a library of 1,000 meetings (200 passages each, five of
// them with 5,000) loaded through the repository (listing, tombstone checks, backup handling,
// local states) and through the reader that other programs use, next to reading and decoding
// the same meeting.json files with the record decoders alone. The files are read from a warm
// page cache (the first run warms it). Targets on a 2-core machine: under 1 s for a load, and
// within 1.3x of the matching decoder alone, each load and its decoder timed as a pair in random
// interleaved order (the first run in a process pays for growing the heap, whichever it is).
#include "core/files/PosixFileSystem.h"
#include "core/storage/LibraryMeeting.h"
#include "core/json/JSONDocument.h"
#include "core/model/Meeting.h"
#include "core/storage/LibraryReader.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/StorageDefaults.h"
#include "support/MeetingGenerator.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace nolt;

constexpr std::size_t kMeetings = 1'000;
constexpr std::size_t kPassages = 200;
constexpr std::size_t kLongMeetings = 5;
constexpr std::size_t kLongPassages = 5'000;
// The targets: a load's median in ms, and its median over the matching decoder's.
constexpr double kLoadBound = 1'000;
constexpr double kDecoderRatio = 1.3;

using bench::MeetingGenerator;

// The library on disk, written once per run through the repository, in a scratch folder that
// is removed at exit: every meeting written twice (so each has its backup), a local state for
// each, and a few deleted meetings.
struct BenchLibrary {
    bench::ScratchFolder folder{"nolt-load-bench"};
    std::filesystem::path root = folder.path();
    PosixFileSystem files;
    std::vector<std::filesystem::path> documents;
    std::size_t bytes = 0;

    BenchLibrary() {
        MeetingRepository repository(root, files);
        if (!repository.openForWriting()) {
            std::abort();
        }
        MeetingGenerator generate(7);
        for (std::size_t index = 0; index < kMeetings; ++index) {
            Meeting meeting = generate.meeting(index, index < kLongMeetings ? kLongPassages : kPassages);
            for (int write = 0; write < 2; ++write) {
                if (!repository.writeMeeting(meeting)) {
                    std::abort();
                }
                meeting.title += " (edited)";
            }
            if (!repository.writeLocalState({.state = Meeting::State::ready}, meeting.id)) {
                std::abort();
            }
            documents.push_back(repository.directory(meeting.id) / "meeting.json");
            bytes += std::filesystem::file_size(documents.back());
        }
        for (int deleted = 0; deleted < 10; ++deleted) {
            if (!repository.deleteMeeting(generate.id(), "BENCH-MAC", Timestamp(800'000'000))) {
                std::abort();
            }
        }
    }
};

BenchLibrary& library() {
    static BenchLibrary instance;
    return instance;
}

void reportLibrary(benchmark::State& state, std::size_t meetings) {
    state.counters["meetings"] = static_cast<double>(meetings);
    state.counters["libraryMB"] = static_cast<double>(library().bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * library().bytes));
}

// Every document read whole and decoded, the records kept as a load keeps them (so both sides
// pay for holding the whole library in memory).
template <class Record, class Decode>
std::vector<Record> decodeEveryDocument(Decode decode) {
    PosixFileSystem files;
    std::vector<Record> records;
    for (const std::filesystem::path& document : library().documents) {
        const std::string bytes = files.readFile(document, 1ull << 30).value();
        std::expected<Record, JSONError> record = decode(bytes);
        if (record) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

std::vector<Meeting> decodeEveryMeeting() {
    return decodeEveryDocument<Meeting>([](const std::string& bytes) {
        const JSONDocument document = JSONDocument::parse(bytes).value();
        return Meeting::fromJSON(document.root());
    });
}

std::vector<LibraryMeeting> decodeEveryProjection() {
    return decodeEveryDocument<LibraryMeeting>([](const std::string& bytes) { return LibraryMeeting::decode(bytes); });
}

const LibraryReader& reader() {
    static PosixFileSystem files;
    static const LibraryReader instance(library().root, StorageDefaults::LibraryReader::retries,
                                        StorageDefaults::LibraryReader::retryDelay, files);
    return instance;
}

void BM_RepositoryLoad(benchmark::State& state) {
    MeetingRepository repository(library().root, library().files);
    std::size_t meetings = 0;
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        MeetingRepository::Library loaded = repository.loadMeetings();
        meetings = loaded.meetings.size();
        benchmark::DoNotOptimize(loaded);
    }
    reportLibrary(state, meetings);
    bench::keep(state, "repository", runs);
    bench::keptBound("Library load of 1,000 meetings through the repository", "repository", 0.5, kLoadBound);
}

void BM_MeetingDecoderAlone(benchmark::State& state) {
    std::size_t meetings = 0;
    for (auto _ : state) {
        std::vector<Meeting> decoded = decodeEveryMeeting();
        meetings = decoded.size();
        benchmark::DoNotOptimize(decoded);
    }
    reportLibrary(state, meetings);
}

void BM_ReaderAllMeetings(benchmark::State& state) {
    std::size_t meetings = 0;
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        std::vector<LibraryMeeting> all = reader().allMeetings();
        meetings = all.size();
        benchmark::DoNotOptimize(all);
    }
    reportLibrary(state, meetings);
    bench::keep(state, "reader", runs);
    bench::keptBound("Library load of 1,000 meetings through the reader", "reader", 0.5, kLoadBound);
}

void BM_ProjectionDecoderAlone(benchmark::State& state) {
    std::size_t meetings = 0;
    for (auto _ : state) {
        std::vector<LibraryMeeting> decoded = decodeEveryProjection();
        meetings = decoded.size();
        benchmark::DoNotOptimize(decoded);
    }
    reportLibrary(state, meetings);
}

// Each load against its decoder alone. What a run loaded is freed untimed, before the next run.
template <class Loaded, class Load, class Decode>
void loadAgainstDecoder(benchmark::State& state, const std::string& measure, Load load, Decode decode) {
    std::vector<Loaded> kept;
    auto counted = [&](std::vector<Loaded> records) {
        kept = std::move(records);
        return kept.size() >= kMeetings;
    };
    for (auto _ : state) {
        bench::reportPair(state, measure,
                          bench::timePair(
                              9, [&] { return counted(load()); }, [&] { return counted(decode()); },
                              [&] {
                                  kept.clear();
                                  kept.shrink_to_fit();
                                  return true;
                              }),
                          kDecoderRatio);
    }
}

void BM_RepositoryAgainstDecoder(benchmark::State& state) {
    MeetingRepository repository(library().root, library().files);
    loadAgainstDecoder<Meeting>(state, "Library load through the repository vs the meeting decoder alone",
                                [&] { return repository.loadMeetings().meetings; }, decodeEveryMeeting);
}

void BM_ReaderAgainstProjection(benchmark::State& state) {
    loadAgainstDecoder<LibraryMeeting>(state, "Library load through the reader vs the projection decoder alone",
                                       [] { return reader().allMeetings(); }, decodeEveryProjection);
}

// What the index does every time it looks for changed meetings: one listing, one stat each.
void BM_ReaderEntries(benchmark::State& state) {
    PosixFileSystem files;
    const LibraryReader reader(library().root, StorageDefaults::LibraryReader::retries,
                               StorageDefaults::LibraryReader::retryDelay, files);
    std::size_t entries = 0;
    for (auto _ : state) {
        std::vector<LibraryReader::Entry> listed = reader.entries();
        entries = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["meetings"] = static_cast<double>(entries);
}

BENCHMARK(BM_RepositoryLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeetingDecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderAllMeetings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjectionDecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepositoryAgainstDecoder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderAgainstProjection)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
