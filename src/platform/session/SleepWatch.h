// Word that this computer is about to sleep and that it has woken again, for whatever a sleep
// breaks: a recording's sound-server streams, a calendar's refresh, the log of system events.
// Every observer hears each change, in the order the observers were added. The Linux layer
// (LogindSessionGuard) hears logind's PrepareForSleep; tests announce the changes themselves.
//
// Threads: the main thread: observe(), the handlers, announce() and the end of an observation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace nolt {

class SleepWatch {
public:
    // True as the computer goes to sleep, false once it has woken.
    using Handler = std::function<void(bool sleeping)>;

    // The handler is told of every change until this is destroyed or reset. Movable; ending it
    // after the watch is gone is harmless.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        ~Observation() { reset(); }
        void reset();

    private:
        friend class SleepWatch;
        Observation(std::weak_ptr<std::map<std::uint64_t, Handler>> handlers, std::uint64_t id)
            : handlers_(std::move(handlers)), id_(id) {}
        std::weak_ptr<std::map<std::uint64_t, Handler>> handlers_;
        std::uint64_t id_ = 0;
    };

    SleepWatch() = default;
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;
    virtual ~SleepWatch() = default;

    [[nodiscard]] Observation observe(Handler handler);

protected:
    // Tells every observer; one that ends its own or another's observation meanwhile is not
    // told after that.
    void announce(bool sleeping);

private:
    std::shared_ptr<std::map<std::uint64_t, Handler>> handlers_ = std::make_shared<std::map<std::uint64_t, Handler>>();
    std::uint64_t nextID_ = 1;
};

}  // namespace nolt
