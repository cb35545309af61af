// Retention and backup: the retention planner over 1,000 meetings (target under 20 ms), and a
// backup and a restore of a 2 GB library (1,000 meetings with their audio) next to what the
// shell does on the same disk: `cp -a` plus `sha256sum` of the copied tree for the backup
// (target within 1.3x), `cp -a` alone for the restore (target within 1.5x). The library is
// made once under $TMPDIR (NOLT_BENCH_LIBRARY_MB sets its size in MB); every run starts
// from the same warm page cache, each pair in random interleaved order. Nolt's copies reach the
// device before they count; plain `cp -a` leaves its copy in the page cache, so `cp -a`
// followed by a sync is measured beside it, and the restore's time is split at its last copy:
// copying and checking (the device writes each file back while the next copies) against what
// follows (the last check, the wait for the device and the moves).
// Also the storage manager's rows of 1,000 meetings, sorted (target p95 under 10 ms), and
// deleting 1,000 recordings inside their meeting folders against plain unlink(2) of as many
// files in the same run (target at least 0.8x the throughput).
#include "app/cost/StorageManagerRows.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/retention/LibraryBackup.h"
#include "core/retention/RetentionPlanner.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kMeetings = 1'000;

fs::path benchRoot() {
    static const fs::path root = [] {
        fs::path folder = fs::temp_directory_path() / ("nolt-retention-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder;
    }();
    return root;
}

struct Cleanup {
    // Makes the folder's name first, so that it outlives this object at exit.
    Cleanup() { (void)benchRoot(); }
    ~Cleanup() {
        std::error_code ignored;
        fs::remove_all(benchRoot(), ignored);
    }
} cleanup;

void writeBytes(const fs::path& file, std::size_t size, std::mt19937_64& random) {
    fs::create_directories(file.parent_path());
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The library's size in MB.
long libraryMegabytes() {
    const char* megabytes = std::getenv("NOLT_BENCH_LIBRARY_MB");
    return megabytes ? std::atol(megabytes) : 2048;
}

// 1,000 meetings of about 2 MB of audio each, their records and per-machine states.
const fs::path& library() {
    static const fs::path folder = [] {
        fs::path root = benchRoot() / "Nolt";
        const std::size_t total = static_cast<std::size_t>(libraryMegabytes()) * 1'000'000;
        const std::size_t perMeeting = total / kMeetings;
        std::mt19937_64 random(7);
        for (int i = 0; i < kMeetings; ++i) {
            fs::path meeting = root / "meetings" / UUID::derived("bench|" + std::to_string(i)).text();
            writeBytes(meeting / "meeting.json", 20'000, random);
            writeBytes(meeting / "audio" / "microphone-001.m4a", perMeeting * 2 / 3, random);
            writeBytes(meeting / "audio" / "system-001.m4a", perMeeting / 3 - 20'000, random);
            writeBytes(root / "local" / "meeting-state" / (std::to_string(i) + ".json"), 200, random);
        }
        return root;
    }();
    return folder;
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

int shell(const std::string& command) { return std::system(command.c_str()); }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A backup of the library against `cp -a` plus `sha256sum` of the copied tree, in random
// interleaved order, each into a folder emptied (untimed) before the run.
void BM_BackupAgainstCopyAndSha256sum(benchmark::State& state) {
    PosixFileSystem files;
    FreedesktopTrash trash(files, benchRoot() / "Trash", ::getuid());
    LibraryBackup::CreateRequest request;
    request.libraryRoot = library();
    request.destination = benchRoot() / "Backup";
    const fs::path copy = benchRoot() / "Copy";
    auto backup = [&] { return LibraryBackup::create(files, trash, request).has_value(); };
    auto shellCopy = [&] {
        return shell("cp -a " + quoted(library()) + " " + quoted(copy) + " && cd " + quoted(copy) +
                     " && find . -type f -print0 | xargs -0 sha256sum > /dev/null") == 0;
    };
    auto emptied = [&] {
        removeQuietly(request.destination);
        removeQuietly(copy);
        return true;
    };
    for (auto _ : state) {
        bench::reportPair(state,
                          "Backup of a " + std::to_string(libraryMegabytes()) + " MB library vs cp -a and sha256sum",
                          bench::timePair(3, backup, shellCopy, emptied), 1.3);
    }
}

// A restore of a backup of the library against `cp -a` of the same files, in random interleaved
// order. Nolt's copies reach the device before they count; plain `cp -a` leaves its copy in the
// page cache, so `cp -a` followed by a sync of its file system is timed beside it (a counter).
// The restore's last copying report splits its time: up to it the files are copied and checked,
// after it the last check ends, the staged copy is made durable and moved in.
void BM_RestoreAgainstCopy(benchmark::State& state) {
    PosixFileSystem files;
    FreedesktopTrash trash(files, benchRoot() / "Trash", ::getuid());
    const fs::path backup = benchRoot() / "RestoreSource";
    if (!fs::exists(backup / "manifest.json")) {
        LibraryBackup::CreateRequest request;
        request.libraryRoot = library();
        request.destination = backup;
        (void)LibraryBackup::create(files, trash, request);
    }
    const fs::path parent = benchRoot() / "Restored";
    const fs::path copy = benchRoot() / "PlainCopy";
    const fs::path durableCopy = benchRoot() / "DurableCopy";
    std::vector<double> copying;
    std::vector<double> afterCopying;
    auto restore = [&] {
        fs::create_directories(parent / "Nolt");
        LibraryBackup::RestoreRequest request;
        request.backup = backup;
        request.into = parent / "Nolt";
        request.now = Timestamp(1);
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        double copied = 0;
        request.progress = [&](const LibraryBackupProgress& progress) {
            if (progress.completedFiles == progress.totalFiles) copied = bench::milliseconds(start);
        };
        const bool restored = LibraryBackup::restore(files, request).has_value();
        copying.push_back(copied);
        afterCopying.push_back(bench::milliseconds(start) - copied);
        return restored;
    };
    auto plainCopy = [&] { return shell("cp -a " + quoted(library()) + " " + quoted(copy)) == 0; };
    auto emptied = [&] {
        removeQuietly(parent);
        removeQuietly(copy);
        removeQuietly(durableCopy);
        ::sync();
        return true;
    };
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(3, restore, plainCopy, emptied);
        bench::reportPair(state, "Restore of a " + std::to_string(libraryMegabytes()) + " MB library vs cp -a", runs,
                          1.5);
        std::vector<double> durable;
        for (int run = 0; run < 3 && emptied(); ++run) {
            const bench::SteadyClock::time_point start = bench::SteadyClock::now();
            if (shell("cp -a " + quoted(library()) + " " + quoted(durableCopy) + " && sync -f " +
                      quoted(durableCopy)) != 0) {
                state.SkipWithError("cp or sync failed");
                break;
            }
            durable.push_back(bench::milliseconds(start));
        }
        if (!durable.empty()) {
            state.counters["copy_then_sync_p50_ms"] = bench::percentile(durable, 0.5);
            if (runs.succeeded)
                state.counters["ratio_to_copy_then_sync"] = runs.nolt.median() / bench::percentile(durable, 0.5);
        }
        if (runs.succeeded) {
            state.counters["nolt_copying_p50_ms"] = bench::percentile(copying, 0.5);
            state.counters["nolt_after_copying_p50_ms"] = bench::percentile(afterCopying, 0.5);
        }
    }
}

std::vector<Meeting> plannedMeetings() {
    std::vector<Meeting> meetings;
    for (int i = 0; i < kMeetings; ++i) {
        Meeting meeting(Timestamp(i * 3600.0));
        meeting.state = Meeting::State::ready;
        meeting.enhancedNotes = "## Notes";
        for (int track = 0; track < 3; ++track) {
            AudioArtifact artifact;
            artifact.id = UUID::random();
            artifact.relativePath = "audio/" + std::to_string(track) + ".m4a";
            artifact.byteCount = 1'000'000;
            meeting.audio.push_back(artifact);
            if (i % 10 != 0) meeting.transcribedArtifactIDs.push_back(artifact.id);
            for (int p = 0; p < 60; ++p) {
                TranscriptSegment segment;
                segment.id = UUID::random();
                segment.audioArtifactID = artifact.id;
                meeting.transcriptSegments.push_back(segment);
            }
        }
        for (int link = 0; link < 5; ++link) {
            meeting.evidenceLinks.push_back(
                EvidenceLink::make("k", meeting.transcriptSegments[link * 30].id, Timestamp(i * 3600.0 + 60)));
        }
        meetings.push_back(std::move(meeting));
    }
    return meetings;
}

void BM_PolicyPlan(benchmark::State& state) {
    const std::vector<Meeting> meetings = plannedMeetings();
    const auto policy = AudioRetentionPolicy::deleteAfter(30);
    for (auto _ : state) {
        auto plan = RetentionPlanner::plan(meetings, policy, Timestamp(1e9));
        benchmark::DoNotOptimize(plan);
    }
}

void BM_StorageManagerRows(benchmark::State& state) {
    LibraryUsage usage;
    std::mt19937_64 random(7);
    for (int i = 0; i < kMeetings; ++i) {
        usage.meetings.push_back({.id = UUID::random(),
                                  .title = "Meeting " + std::to_string(random() % 100'000),
                                  .createdAt = Timestamp(i * 3600.0),
                                  .audioBytes = static_cast<std::int64_t>(random() % 100'000'000),
                                  .attachmentBytes = static_cast<std::int64_t>(random() % 1'000'000),
                                  .otherBytes = 40'000});
    }
    const DateFormatter dates("en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::omitted,
                              TimeZone::utc());
    for (auto _ : state) {
        auto rows = StorageManagerRows::of(usage, StorageManagerRows::Column::audio, false, dates);
        benchmark::DoNotOptimize(rows);
    }
}

// 1,000 meeting folders of one recording each, made again before every round.
fs::path recordingFolders(const std::string& name) {
    const fs::path root = benchRoot() / name;
    for (int i = 0; i < kMeetings; ++i) {
        const fs::path folder = root / std::to_string(i) / "audio";
        fs::create_directories(folder);
        std::ofstream(folder / "mic.m4a") << "recording";
    }
    return root;
}

void BM_DeleteRecordingsInTheirFolders(benchmark::State& state) {
    nolt::PosixFileSystem files;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path root = recordingFolders("contained");
        state.ResumeTiming();
        for (int i = 0; i < kMeetings; ++i) {
            benchmark::DoNotOptimize(files.removeFileInside(root / std::to_string(i), "audio/mic.m4a"));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeetings);
}

void BM_UnlinkRecordings(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path root = recordingFolders("plain");
        state.ResumeTiming();
        for (int i = 0; i < kMeetings; ++i) {
            benchmark::DoNotOptimize(::unlink((root / std::to_string(i) / "audio" / "mic.m4a").c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeetings);
}

}  // namespace

BENCHMARK(BM_StorageManagerRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", [](const std::vector<double>& v) {
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    });
BENCHMARK(BM_DeleteRecordingsInTheirFolders)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_UnlinkRecordings)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_PolicyPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupAgainstCopyAndSha256sum)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RestoreAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
