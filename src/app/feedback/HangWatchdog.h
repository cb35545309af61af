// Finds the main loop silent for `silence` seconds and samples its thread's stack. A thread of
// its own posts a ping to the loop every `beat` seconds while none is waiting and checks how long
// the waiting one has waited; the main thread does nothing but answer the ping, so a hang costs
// it nothing and a healthy loop one tiny job a beat. A hang is sampled once (by a real-time
// signal, FatalSignalHandler::sampleThread) and told to `hangFound` with the sample's record;
// the next is only looked for after the loop answered again.
//
// Threads: made and destroyed on the loop's thread (the thread it samples); `hangFound` runs on
// the watchdog's own thread. The destructor stops and joins that thread; a ping still queued
// after it touches nothing of the watchdog.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/async/MainLoop.h"
#include "core/base/ConditionVariable.h"
#include "core/base/Mutex.h"

namespace nolt {

class HangWatchdog {
public:
    struct Settings {
        double silence = 2.0;
        double beat = 0.25;
    };

    HangWatchdog(MainLoop& loop, std::function<void(const std::string& record)> hangFound, Settings settings);
    HangWatchdog(MainLoop& loop, std::function<void(const std::string& record)> hangFound)
        : HangWatchdog(loop, std::move(hangFound), Settings{}) {}
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    struct Heartbeat;

    void watch();

    MainLoop& loop_;
    std::function<void(const std::string&)> hangFound_;
    Settings settings_;
    const pid_t mainThread_;
    std::shared_ptr<Heartbeat> heartbeat_;
    Mutex mutex_;
    ConditionVariable wake_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::thread thread_;
};

}  // namespace nolt
