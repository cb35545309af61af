// Timed-out subscription tool runs: each run starts a tool that hangs (and a helper of its own
// that ignores SIGTERM), passes its time-out, and must leave no process, thread or working
// folder behind. The counters report what is left after all iterations (each target: 0).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ai/SubscriptionClient.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Counts direct entries only, without going into subfolders. It serves both for threads, as
// /proc/self/task has one entry per thread, and for leftover working folders. A folder that does
// not exist makes it throw.
std::size_t entries(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Processes whose group is one this process started: none may outlive its run.
std::size_t descendants() {
    std::size_t count = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only all-digit names in /proc are processes; the rest, such as "meminfo", are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then simply not counted.
        if (!std::getline(stat, line)) continue;
        // Fields after the command: state, ppid, pgrp.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        // Parsing starts after the last ')', because a command name may itself hold spaces or
        // brackets: "412 (a (b) c) S 400 412" leaves "S 400 412", so the parent is 400.
        std::string state, parent;
        fields >> state >> parent;
        // An ended child that nobody waited for keeps its /proc entry and parent, so it counts
        // too.
        if (parent == self) ++count;
    }
    return count;
}

void BM_TimedOutToolRuns(benchmark::State& state) {
    // The path is worked out before TMPDIR is changed below, and the pid keeps benches running at
    // the same time apart.
    const fs::path root = fs::temp_directory_path() / ("nolt-bench-" + std::to_string(::getpid()));
    // The tool script stays in `root`, outside this folder, so that whatever is found here at the
    // end was left by a run.
    const fs::path temporary = root / "tmp";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const fs::path tool = root / "hanging";
    // An ignored signal stays ignored across exec, so the background sleep survives SIGTERM, while
    // the foreground one does not. Both would last far beyond the time-out.
    std::ofstream(tool) << "#!/bin/sh\nsh -c 'trap \"\" TERM; exec sleep 60' &\nexec sleep 60\n";
    fs::permissions(tool, fs::perms::owner_all);

    ManualLoop loop;
    ThreadPool pool(2, "bench-tools");
    PosixFileSystem files;
    SubscriptionClient client(pool, files);
    // Taken once the pool and client exist, so threads they have already started are not counted
    // as left over.
    const std::size_t threadsBefore = entries("/proc/self/task");
    std::size_t failures = 0;
    for (auto _ : state) {
        std::optional<std::expected<SubscriptionClient::CLIOutput, BridgeError>> output;
        TaskScope scope(loop);
        // The lambda captures nothing: it is a temporary that dies after this statement, while the
        // coroutine's parameters live on in its frame. `output` is declared before the scope and
        // so outlives it.
        scope.spawn([](SubscriptionClient& c, fs::path t, auto& into) -> Task<void> {
            into = co_await c.run(t, "Tool", {}, std::nullopt, 0.05);
        }(client, tool, output));
        loop.runUntil([&] { return output.has_value(); }, 30);
        // Counts a run that never finished, one that succeeded and one that failed otherwise. The
        // order matters, as error() may only be read when there is no value.
        if (!output || output->has_value() || output->error().kind != BridgeError::Kind::timedOut) ++failures;
    }
    // All three counts are taken while the client and pool still live, before their destructors
    // could tidy anything away.
    const double processes = static_cast<double>(descendants());
    const double threads = static_cast<double>(entries("/proc/self/task") - threadsBefore);
    const double folders = static_cast<double>(entries(temporary));
    state.counters["notTimedOut"] = static_cast<double>(failures);
    state.counters["leftProcesses"] = processes;
    state.counters["leftThreads"] = threads;
    state.counters["leftFolders"] = folders;
    const std::string runs = " after " + std::to_string(state.iterations()) + " timed-out tool runs";
    bench::summaryBound("Subscription tool runs not ended as timed out, of " + std::to_string(state.iterations()),
                        static_cast<double>(failures), 0, "");
    bench::summaryBound("Subscription tool processes left" + runs, processes, 0, "");
    bench::summaryBound("Subscription client threads left" + runs, threads, 0, "");
    bench::summaryBound("Subscription tool working folders left" + runs, folders, 0, "");
    fs::remove_all(root);
}
BENCHMARK(BM_TimedOutToolRuns)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nolt
