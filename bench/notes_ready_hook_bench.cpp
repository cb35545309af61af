// Starting the notes-ready hook against starting the same program bare: NotesReadyHook::launch
// of a copy of /bin/true in a hooks folder (its checks, its own process group, the recap on
// standard input, the wait for its end) against posix_spawn of /bin/true and waitpid. Target:
// within 1.2 times the bare start.

#include "app/assistant/NotesReadyHook.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

struct HooksFolder {
    HooksFolder() {
        folder = std::filesystem::temp_directory_path() / ("nolt-hook-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        std::filesystem::copy_file("/bin/true", folder / "true");
        ::chmod((folder / "true").c_str(), 0700);
    }
    ~HooksFolder() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

HooksFolder& hooks() {
    static HooksFolder made;
    return made;
}

void BM_HookLaunch(benchmark::State& state) {
    nolt::PosixFileSystem files;
    const std::atomic<bool> stop{false};
    const std::filesystem::path program = hooks().folder / "true";
    const std::string recap = "# Planning\n\n## Decisions\n- Ship on Friday.\n";
    nolt::bench::Runs runs;
    for (auto _ : state) {
        const nolt::bench::TimedScope timed(runs);
        const nolt::NotesReadyHook::Outcome outcome =
            nolt::NotesReadyHook::launch(files, program, recap, std::chrono::seconds(10), stop);
        if (!outcome.succeeded) state.SkipWithError(outcome.message.c_str());
    }
    nolt::bench::keep(state, "hook", runs);
    nolt::bench::keptPair("Notes-ready hook start vs posix_spawn of /bin/true", "hook", "posix_spawn", 1.2);
}

void BM_PosixSpawnTrue(benchmark::State& state) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    nolt::bench::Runs runs;
    for (auto _ : state) {
        const nolt::bench::TimedScope timed(runs);
        pid_t pid = 0;
        if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) state.SkipWithError("posix_spawn");
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    nolt::bench::keep(state, "posix_spawn", runs);
}

}  // namespace

BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_HookLaunch)->Unit(benchmark::kMillisecond)->Iterations(300);
