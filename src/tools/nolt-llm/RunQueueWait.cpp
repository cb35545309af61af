/*
 * Adds up the run queue wait of the process's threads by walking their entries under /proc.
 */
#include "tools/nolt-llm/RunQueueWait.h"

#include <dirent.h>

#include <cstdio>
#include <memory>
#include <string>

namespace nolt::RunQueueWait {

std::optional<int64_t> processNanoseconds() {
    const std::unique_ptr<DIR, int (*)(DIR*)> tasks(::opendir("/proc/self/task"), ::closedir);
    if (!tasks) return std::nullopt;
    int64_t total = 0;
    bool any = false;
    while (const dirent* task = ::readdir(tasks.get())) {
        // Passes over "." and "..", which leaves the thread ids.
        if (task->d_name[0] == '.') continue;
        const std::string path = std::string("/proc/self/task/") + task->d_name + "/schedstat";
        const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "re"), std::fclose);
        long long running = 0;
        long long waiting = 0;
        // A thread that ended meanwhile has no file left: its wait no longer counts.
        if (!file || std::fscanf(file.get(), "%lld %lld", &running, &waiting) != 2) continue;
        // Sums only threads that are alive now, so a later call can return less than an earlier
        // one once a thread has ended.
        total += waiting;
        any = true;
    }
    // A total of 0 is a valid answer when at least one thread was read.
    if (!any) return std::nullopt;
    return total;
}

}  // namespace nolt::RunQueueWait
