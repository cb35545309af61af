/*
 * Runs a thread that compares the number of the last ping sent with the last one answered. When
 * they are equal the loop has caught up and gets a new ping; when they differ for too long, its
 * thread is sampled and the record handed on. The destructor raises stopping_ under the mutex,
 * wakes the thread and joins it.
 */
#include "app/feedback/HangWatchdog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "app/feedback/FatalSignalHandler.h"

namespace nolt {

// Shared with the pings in the loop's queue, which may run after the watchdog is gone.
struct HangWatchdog::Heartbeat {
    std::atomic<std::uint64_t> answered{0};
};

HangWatchdog::HangWatchdog(MainLoop& loop, std::function<void(const std::string& record)> hangFound, Settings settings)
    : loop_(loop), hangFound_(std::move(hangFound)), settings_(settings),
      mainThread_(static_cast<pid_t>(::syscall(SYS_gettid))), heartbeat_(std::make_shared<Heartbeat>()) {
    FatalSignalHandler::prepareSampling();
    thread_ = std::thread([this] { watch(); });
}

HangWatchdog::~HangWatchdog() {
    {
        const MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HangWatchdog::watch() {
    FatalSignalHandler::prepareThread();
    using Clock = std::chrono::steady_clock;
    const auto beat = std::chrono::duration<double>(settings_.beat);
    const auto silence = std::chrono::duration<double>(settings_.silence);
    std::uint64_t sent = 0;
    Clock::time_point sentAt{};
    bool sampled = false;
    MutexLock lock(mutex_);
    while (!stopping_) {
        // Both start at zero, so the first pass posts ping 1.
        if (heartbeat_->answered.load(std::memory_order_acquire) == sent) {
            sampled = false;
            sentAt = Clock::now();
            loop_.post([heartbeat = heartbeat_, ping = ++sent] {
                heartbeat->answered.store(ping, std::memory_order_release);
            });
        } else if (!sampled && Clock::now() - sentAt >= silence) {
            sampled = true;
            // Released so that the destructor can raise stopping_ during a slow sample or
            // callback; its join still waits for them to finish.
            lock.unlock();
            if (std::optional<std::string> record =
                    FatalSignalHandler::sampleThread(mainThread_, std::chrono::milliseconds(500))) {
                hangFound_(*record);
            }
            lock.lock();
            continue;
        }
        // Fixed outside the inner loop, so an early wake-up waits out the rest of this beat
        // instead of starting another.
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(beat);
        while (!stopping_ && wake_.wait_until(lock, until) == std::cv_status::no_timeout) {
        }
    }
}

}  // namespace nolt
