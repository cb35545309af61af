// Opening the library: every meeting of a library of 1,000 meetings (200 passages each, five of
// them with 5,000) loaded through the repository (listing, tombstone checks, backup handling,
// local states) and through the reader that other programs use, next to reading and decoding
// the same meeting.json files with the record decoders alone. Each load and its decoder are timed
// as a pair in random interleaved order (the first run in a process pays for growing the heap,
// whichever side it is), the files read from a warm page cache. Targets on a 2-core machine: a
// load's median under 1 s, and within 1.3x of the matching decoder's.
// Also the listing with one stat per meeting that the index does to find changed meetings.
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
#include <memory>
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

// Each meeting held on its own, as the repository's load holds it.
std::vector<std::shared_ptr<Meeting>> decodeEveryMeeting() {
    return decodeEveryDocument<std::shared_ptr<Meeting>>([](const std::string& bytes) {
        const JSONDocument document = JSONDocument::parse(bytes).value();
        std::expected<Meeting, JSONError> meeting = Meeting::fromJSON(document.root());
        if (!meeting) return std::expected<std::shared_ptr<Meeting>, JSONError>(std::unexpected(meeting.error()));
        return std::expected<std::shared_ptr<Meeting>, JSONError>(std::make_shared<Meeting>(std::move(*meeting)));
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

// Each load against its decoder alone, and the load's median against its bound. What a run
// loaded is freed untimed, before the next run.
template <class Loaded, class Load, class Decode>
void loadAgainstDecoder(benchmark::State& state, const std::string& load, const std::string& decoder, Load loaded,
                        Decode decoded) {
    std::vector<Loaded> kept;
    auto counted = [&](std::vector<Loaded> records) {
        kept = std::move(records);
        return kept.size() >= kMeetings;
    };
    auto freed = [&] {
        kept.clear();
        kept.shrink_to_fit();
        return true;
    };
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            9, [&] { return counted(loaded()); }, [&] { return counted(decoded()); }, freed);
        bench::reportPair(state, "Library load through the " + load + " vs the " + decoder + " alone", runs,
                          kDecoderRatio);
        if (runs.succeeded) {
            bench::summaryBound("Library load of 1,000 meetings through the " + load, runs.nolt.median(), kLoadBound,
                                "ms");
        }
    }
    state.counters["libraryMB"] = static_cast<double>(library().bytes) / 1e6;
}

void BM_RepositoryAgainstDecoder(benchmark::State& state) {
    MeetingRepository repository(library().root, library().files);
    loadAgainstDecoder<std::shared_ptr<Meeting>>(
        state, "repository", "meeting decoder", [&] { return repository.loadMeetings().meetings; }, decodeEveryMeeting);
}

void BM_ReaderAgainstProjection(benchmark::State& state) {
    const LibraryReader& from = reader();
    loadAgainstDecoder<LibraryMeeting>(
        state, "reader", "projection decoder", [&] { return from.allMeetings(); }, decodeEveryProjection);
}

// What the index does every time it looks for changed meetings: one listing, one stat each.
void BM_ReaderEntries(benchmark::State& state) {
    const LibraryReader& entriesOf = reader();
    std::size_t entries = 0;
    for (auto _ : state) {
        std::vector<LibraryReader::Entry> listed = entriesOf.entries();
        entries = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["meetings"] = static_cast<double>(entries);
}

BENCHMARK(BM_RepositoryAgainstDecoder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderAgainstProjection)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
