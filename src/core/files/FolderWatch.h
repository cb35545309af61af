// Tells when entries appear in one folder: inotify on the folder (created, moved in, closed
// after writing), read by a thread of its own, which calls `changed` with the entry's name for
// every name `wanted` accepts. The folder must exist when the watch starts; without it start()
// answers false and nothing is watched. Stopping (or destroying) joins the thread, so no call
// comes after it.
//
// Threads: start() and stop() from one thread; `wanted` and `changed` run on the watch's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>

namespace nolt {

class FolderWatch {
public:
    using Filter = std::function<bool(std::string_view name)>;
    using Changed = std::function<void(std::string_view name)>;

    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder`; a watch already running is kept, and true is answered.
    bool start(const std::filesystem::path& folder, Filter wanted, Changed changed);
    void stop();
    bool running() const { return inotify_ >= 0; }

private:
    void readEvents(Filter wanted, Changed changed);

    int inotify_ = -1;
    int wake_ = -1;  // an eventfd that ends the thread's poll
    std::thread thread_;
};

}  // namespace nolt
