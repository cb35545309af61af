// Starting the notes-ready hook against starting the same program bare: NotesReadyHook::launch
// of a copy of /bin/true in a hooks folder (its checks, its own process group, the recap on
// standard input, the wait for its end) against posix_spawn of /bin/true and waitpid, the two
// timed as a pair in random interleaved order. Target: within 1.2 times the bare start, median
// against median.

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

// The hook's start against the bare start as a pair in random interleaved order, as many runs
// of each as the two used to have on their own.
void BM_HookLaunchAgainstPosixSpawn(benchmark::State& state) {
    nolt::PosixFileSystem files;
    const std::atomic<bool> stop{false};
    const std::filesystem::path program = hooks().folder / "true";
    const std::string recap = "# Planning\n\n## Decisions\n- Ship on Friday.\n";
    char bare[] = "/bin/true";
    char* argv[] = {bare, nullptr};
    auto launched = [&] {
        return nolt::NotesReadyHook::launch(files, program, recap, std::chrono::seconds(10), stop).succeeded;
    };
    auto spawned = [&] {
        pid_t pid = 0;
        if (::posix_spawn(&pid, bare, nullptr, nullptr, argv, environ) != 0) return false;
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (auto _ : state) {
        nolt::bench::reportPair(state, "Notes-ready hook start vs posix_spawn of /bin/true",
                                nolt::bench::timePair(300, launched, spawned), 1.2);
    }
}

}  // namespace

BENCHMARK(BM_HookLaunchAgainstPosixSpawn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
