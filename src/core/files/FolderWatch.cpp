/*
 * Runs one thread that sleeps in poll on two descriptors, the inotify queue and an eventfd, and
 * hands accepted names to the caller's callback. start() stores both descriptors before it creates
 * the thread, which reads them without a lock. stop() writes the eventfd, joins, and only then
 * closes them, so the thread never polls a closed descriptor.
 */
#include "core/files/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/base/ThreadStart.h"

namespace nolt {

FolderWatch::~FolderWatch() { stop(); }

bool FolderWatch::start(const std::filesystem::path& folder, Filter wanted, Changed changed) {
    if (running()) return true;
    const int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify < 0) return false;
    // IN_ONLYDIR: a file or a link in the folder's place is not watched.
    if (::inotify_add_watch(inotify, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR) < 0) {
        ::close(inotify);
        return false;
    }
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        ::close(inotify);
        return false;
    }
    inotify_ = inotify;
    wake_ = wake;
    thread_ =
        std::thread([this, wanted = std::move(wanted), changed = std::move(changed)] { readEvents(wanted, changed); });
    return true;
}

void FolderWatch::stop() {
    if (!running()) return;
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    ::close(inotify_);
    ::close(wake_);
    inotify_ = -1;
    wake_ = -1;
}

void FolderWatch::readEvents(Filter wanted, Changed changed) {
    ThreadStart::run();
    alignas(inotify_event) std::array<char, 16384> buffer{};
    for (;;) {
        std::array<pollfd, 2> fds{{{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the read, so names still queued when stop() is called are dropped, not
        // reported.
        if (fds[1].revents != 0) return;
        const ssize_t length = ::read(inotify_, buffer.data(), buffer.size());
        if (length <= 0) continue;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            // Records vary in length: `len` counts the name with its padding, so this step lands
            // on the next header.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // An overflowed queue lost names: the owner looks at the whole folder.
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // The empty name bypasses `wanted`, so `changed` must expect it.
                changed({});
                continue;
            }
            if (event->len == 0) continue;
            // The name is padded with NULs, which strnlen cuts off. The view points into `buffer`
            // and holds only during the callbacks.
            const std::string_view name(event->name, ::strnlen(event->name, event->len));
            if (wanted(name)) changed(name);
        }
    }
}

}  // namespace nolt
