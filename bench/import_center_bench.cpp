// The import center's costs next to what they stand beside, in the same run: planning a tree of
// 10,000 recordings against `find -type f` on it, one poll of a watched folder of 5,000 files
// against readdir and stat of each entry, reading a 10 MB Granola export against python3's csv
// module, and an import through the center against the audio importer's own work on the same
// kind of file (p95 of each; the difference is the center's overhead). The inputs are made once
// into the build tree and reused.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/FileSystemFolderListing.h"
#include "app/audioimport/WatchedFolderScan.h"
#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "app/importcenter/GranolaCSV.h"
#include "app/importcenter/ImportCenter.h"
#include "app/importcenter/ImportPlanner.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/ScratchFolder.h"
#include "support/WaveFiles.h"
#include "support/app/StoreServices.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

// Four pairs of benchmarks set a part of the import path beside a plainer way to do similar work:
// planning, polling, CSV reading and whole imports. The first three pairs share input trees and
// files kept below this folder, which lies beside the folder holding the executable. Each input is
// made by the first benchmark that asks for it and reused if its path exists, so a changed
// generator takes effect only after the old input is deleted. The import pair instead builds a
// scratch library for each benchmark and writes a new recording for each iteration.
fs::path fixtureFolder() {
    const fs::path folder =
        fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "import-center-bench";
    fs::create_directories(folder);
    return folder;
}

// Leaves a file of one byte; the temporary stream closes at once, so thousands of calls do not
// pile up open files.
void touch(const fs::path& file) { std::ofstream(file, std::ios::binary) << "x"; }

// A file name as recorders, phones, Zoom and people write them.
std::string recordingName(int index) {
    char name[96];
    // Five name shapes take turns. Index 7 gives 7 % 5 = 2 and day 7 % 28 + 1 = 8, so "2024-01-08
    // Weekly review 7.m4a". Days stay within 1 to 28, which exist in every month. Each shape
    // carries the index, so names below 10,000 are distinct; a repeated name would leave a folder
    // with fewer files than the benchmarks count.
    switch (index % 5) {
        case 0:
            std::snprintf(name, sizeof name, "Team sync %d_2024%02d%02d_1015%02d.wav", index, index % 12 + 1,
                          index % 28 + 1, index % 60);
            break;
        case 1: std::snprintf(name, sizeof name, "ZOOM%04d.WAV", index % 10000); break;
        case 2: std::snprintf(name, sizeof name, "2024-01-%02d Weekly review %d.m4a", index % 28 + 1, index); break;
        case 3: std::snprintf(name, sizeof name, "20240102 1015%02d-%X.m4a", index % 60, index + 1); break;
        default: std::snprintf(name, sizeof name, "Interview %d.mp3", index); break;
    }
    return name;
}

// 100 folders of 100 recordings each; the folders, as a drop of them gives them.
const std::vector<fs::path>& tenThousandTree() {
    static const std::vector<fs::path> folders = [] {
        std::vector<fs::path> made;
        const fs::path root = fixtureFolder() / "tree";
        for (int folder = 0; folder < 100; ++folder) {
            const fs::path path = root / ("Recordings " + std::to_string(folder));
            // A folder that exists is taken as filled and is not looked into.
            if (!fs::exists(path)) {
                fs::create_directories(path);
                // Numbering runs on across the folders: file 7 of folder 3 is recording 307, and
                // the last one is 9999.
                for (int file = 0; file < 100; ++file) touch(path / recordingName(folder * 100 + file));
            }
            made.push_back(path);
        }
        return made;
    }();
    return folders;
}

const fs::path& watchedFolder() {
    static const fs::path folder = [] {
        const fs::path path = fixtureFolder() / "watched";
        if (!fs::exists(path)) {
            fs::create_directories(path);
            // All 5,000 files lie directly in one folder, and both polling benchmarks check for
            // exactly that number.
            for (int file = 0; file < 5000; ++file) touch(path / recordingName(file));
        }
        return path;
    }();
    return folder;
}

// A Granola export of about 10 MB written by python3's csv module.
const fs::path& granolaExport() {
    static const fs::path file = [] {
        const fs::path path = fixtureFolder() / "granola-10mb.csv";
        if (fs::exists(path)) return path;
        // The fields hold commas, quotes, line feeds and CR LF pairs, so a reader has to handle
        // quoted fields that span lines. The transcript alone is 25 × 59 = 1,475 characters; a row
        // comes to just under 1,900 bytes, and 5,000 rows to about 9.4 MB.
        const std::string command =
            "/usr/bin/python3 -c 'import csv, sys\n"
            "w = csv.writer(open(sys.argv[1], \"w\", newline=\"\", encoding=\"utf-8\"))\n"
            "w.writerow([\"id\", \"Title\", \"Created at\", \"Summary\", \"Private notes\", \"Transcript\"])\n"
            "for i in range(5000):\n"
            "    w.writerow([\"note-%d\" % i, \"Weekly sync, part %d\" % i, \"2024-01-02T10:15:00Z\",\n"
            "                \"We agreed on \\\"dates\\\", owners and budgets.\\n\" * 6, \"ask about support\" * 5,\n"
            "                \"Ann: which vendor?\\r\\nBob: the second one, for its support.\\r\\n\" * 25])' '" +
            path.string() + "'";
        // A failed python3 run yields an empty path, which the static then keeps for the rest of
        // the process.
        if (std::system(command.c_str()) != 0) return fs::path();
        return path;
    }();
    return file;
}

void BM_PlanTenThousandFiles(benchmark::State& state) {
    const std::vector<fs::path>& folders = tenThousandTree();
    PosixFileSystem files;
    const TimeZone zone = TimeZone::current();
    for (auto _ : state) {
        ImportPlanResult result = ImportPlanner::plan(folders, zone, files);
        // The check is a floor: up to 1,000 of the 10,000 files may go without a plan before the
        // run counts as failed.
        if (result.plans.size() < 9000) state.SkipWithError("the tree was not planned");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PlanTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_FindTenThousandFiles(benchmark::State& state) {
    const std::string command = "find '" + (fixtureFolder() / "tree").string() + "' -type f >/dev/null";
    // Called only to make sure the tree exists, since this benchmark may run first or alone. It
    // stands before the loop, so making the files is not timed.
    tenThousandTree();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_FindTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_PollFiveThousandFiles(benchmark::State& state) {
    const fs::path& folder = watchedFolder();
    PosixFileSystem files;
    // The listing and the scan are given the same watch rules, so both judge files alike.
    FileSystemFolderListing listing(files, ImportCenter::watchRules());
    // The scan lives outside the loop and carries what it has seen from one poll to the next, as a
    // long-running watch would.
    WatchedFolderScan scan(FolderStabilityTracker(ImportCenter::quietPeriod), Timestamp::fromUnixSeconds(0),
                           ImportCenter::watchRules());
    double seconds = 0;
    for (auto _ : state) {
        auto entries = listing.entries(folder);
        if (!entries || entries->size() != 5000) state.SkipWithError("the folder was not listed");
        // Time is simulated: each iteration moves the clock on by one poll pause, so the quiet
        // period can pass without any real waiting.
        std::vector<fs::path> settled = scan.poll(*entries, Timestamp(seconds += ImportCenter::pollPause));
        benchmark::DoNotOptimize(settled);
    }
}
BENCHMARK(BM_PollFiveThousandFiles)->Unit(benchmark::kMillisecond);

void BM_ReaddirAndStatFiveThousandFiles(benchmark::State& state) {
    const fs::path& folder = watchedFolder();
    for (auto _ : state) {
        DIR* listing = ::opendir(folder.c_str());
        std::size_t seen = 0;
        struct stat status {};
        while (const dirent* entry = ::readdir(listing)) {
            // Skips "." and ".." along with hidden files, none of which belong to the 5,000.
            if (entry->d_name[0] == '.') continue;
            // Looking the name up relative to the open directory avoids building a full path for
            // each entry. With flags 0 a symbolic link is followed.
            if (::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0) ++seen;
        }
        ::closedir(listing);
        if (seen != 5000) state.SkipWithError("the folder was not listed");
        // Keeps the compiler from dropping the stat results as unused.
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_ReaddirAndStatFiveThousandFiles)->Unit(benchmark::kMillisecond);

void BM_ReadTenMegabyteGranolaExport(benchmark::State& state) {
    const fs::path& file = granolaExport();
    PosixFileSystem files;
    for (auto _ : state) {
        auto rows = GranolaCSV::read(file, files, TimeZone::utc());
        // 5,000 is the number of notes; the header line must not come back as a row, and line
        // breaks inside fields must not split one.
        if (!rows || rows->size() != 5000) state.SkipWithError("the export was not read");
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_ReadTenMegabyteGranolaExport)->Unit(benchmark::kMillisecond);

// python3's csv module on the same file, timed inside the interpreter (its start left out).
void BM_PythonCSVTenMegabytes(benchmark::State& state) {
    // Asking for the export here makes it before the first timed read.
    const fs::path& file = granolaExport();
    const std::string command =
        "/usr/bin/python3 -c 'import csv, sys, time\n"
        "t = time.perf_counter()\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")))\n"
        "print(time.perf_counter() - t)' '" +
        file.string() + "'";
    for (auto _ : state) {
        std::FILE* output = ::popen(command.c_str(), "r");
        double seconds = 0;
        // The interpreter prints its own elapsed seconds as one number; no number on its output
        // means that python3 failed.
        if (!output || std::fscanf(output, "%lf", &seconds) != 1) state.SkipWithError("python3 failed");
        if (output) ::pclose(output);
        // Only the interpreter's figure is reported, so the cost of popen and of the shell stays
        // out as well.
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonCSVTenMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Imports of one-second WAVE files, each of other bytes, into a real library: through the
// center, or straight through the audio importer; p95 of single imports in a counter.
class Imports {
public:
    // Opening the store uses both library_ and services_, which are ready by then because members
    // are built in the order they are declared.
    Imports() : store_(services_.open(library_.path() / "Library")) {}

    fs::path freshRecording() {
        const fs::path file = library_.path() / ("take-" + std::to_string(++made_) + ".wav");
        // The level depends on the running number, so each take has other samples: take 1 gets
        // 0.05 + 0.9 × 1 / 10,000 = 0.05009, take 200 gets 0.068. Levels repeat only after 10,000
        // takes.
        std::ofstream(file, std::ios::binary)
            << test::WaveFiles::level(1, 0.05f + 0.9f * static_cast<float>(made_ % 10000) / 10000);
        return file;
    }
    MeetingStore& store() { return *store_; }
    test::StoreServices& services() { return services_; }

private:
    // The order of these members matters. Destruction runs backwards, so the store closes before
    // the services it was opened from, and the scratch folders go last.
    bench::ScratchFolder library_{"nolt-import-center-bench"};
    bench::ScratchFolder trash_{"nolt-import-center-bench-trash"};
    test::StoreServices services_{trash_.path(), test::StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store_;
    int made_ = 0;
};

// Sorts the caller's list in place and adds no counter when it is empty.
void reportP95(benchmark::State& state, std::vector<double>& milliseconds) {
    if (milliseconds.empty()) return;
    std::ranges::sort(milliseconds);
    // The index is cut down to a whole number: with 200 samples 0.95 × 199 = 189.05, so the value
    // at index 189, the 190th smallest, is reported.
    state.counters["p95_ms"] =
        milliseconds[static_cast<std::size_t>(0.95 * static_cast<double>(milliseconds.size() - 1))];
}

void BM_ImportThroughTheCenter(benchmark::State& state) {
    Imports imports;
    test::StoreServices& services = imports.services();
    PromptCenter prompts;
    FilePanels panels(prompts);
    // The center is declared after the library, prompts and panels it is given, so it is destroyed
    // before them.
    ImportCenter center({.loop = services.loop,
                         .store = imports.store(),
                         .files = services.files,
                         .audio = services.audio,
                         .workers = services.workers,
                         .panels = panels});
    std::vector<double> milliseconds;
    for (auto _ : state) {
        // Writing the recording and clearing finished jobs are kept out of both clocks; clearing
        // also stops the job list from growing over the 200 iterations.
        state.PauseTiming();
        const fs::path file = imports.freshRecording();
        center.dismissFinished();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        // Declared outside the block below because the spawned task sets it, so it has to outlive
        // the task scope.
        bool done = false;
        {
            TaskScope scope(services.loop);
            scope.spawn(test::markDone(center.importURLs({file}, std::nullopt, ImportLedger::Via::picker), done));
            // The loop runs on this thread and drives the import until the flag is set or 30
            // seconds have passed.
            if (!services.loop.runUntil([&] { return done; }, 30)) state.SkipWithError("the import did not end");
        }
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        // The newest job is the last in the list, so this checks the import just timed.
        if (center.jobs().get().back().status != ImportCenter::Job::Status::imported)
            state.SkipWithError("not imported");
    }
    reportP95(state, milliseconds);
}
// A fixed count gives both import benchmarks 200 samples, which their p95 values need to be
// comparable.
BENCHMARK(BM_ImportThroughTheCenter)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ImportThroughTheImporterAlone(benchmark::State& state) {
    Imports imports;
    test::StoreServices& services = imports.services();
    AudioImporter importer({.store = imports.store(),
                            .files = services.files,
                            .audio = services.audio,
                            .workers = services.workers,
                            .clock = services.loop.clock()},
                           TimeZone::current());
    const TimeZone zone = TimeZone::current();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        // Recording and planning both happen while the clock is paused, so only perform is timed.
        // The center is handed a bare path instead, so its own planning counts towards its
        // overhead.
        state.PauseTiming();
        // The plan the center would hand over, made as it does.
        ImportPlan plan = ImportPlanner::plan({imports.freshRecording()}, zone, services.files).plans.front();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        // finishTask drives the loop until the import returns its outcome. The plan is moved in,
        // so each iteration needs a new one, and the empty callback ignores the progress stages.
        auto outcome = test::finishTask(
            services.loop, importer.perform(std::move(plan), std::nullopt, false, ImportLedger::Via::picker,
                                            ImportStart::person, [](AudioImporter::Stage) {}));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        if (!outcome) state.SkipWithError("not imported");
    }
    reportP95(state, milliseconds);
}
BENCHMARK(BM_ImportThroughTheImporterAlone)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
