// How many threads decode the generated tokens, one at a time. Each token's decode passes a few
// hundred barriers at which the threads wait for one another, so when other work shares the
// cores and the scheduler runs one thread while its partner waits for a processor, the pair
// only moves while both happen to run, and the thread that waits burns its share spinning: two
// threads beside two compilers on two cores generate at a fraction of what one thread does.
// So the count falls by half after each window of tokens in which the threads waited for a
// processor for more than kSharedWait of their time, and rises again after a hold; a rise that
// meets shared cores again doubles the hold, a window without waiting resets it. On free cores
// nothing waits and the count stays the full one. The prompt's batches keep the full count:
// their work between barriers is long enough for the threads to wait seldom.
// Pure: owned by one generation, on its thread.
#pragma once

#include <cstdint>

namespace nolt {

class GenerationThreads {
public:
    // The tokens of one window, after which next() is told how it went.
    static constexpr int64_t kWindowTokens = 8;
    // The share of the threads' time spent waiting for a processor that means shared cores.
    static constexpr double kSharedWait = 0.2;
    // Windows at a lowered count before a rise is tried: the first hold and the longest.
    static constexpr int64_t kFirstHold = 4;
    static constexpr int64_t kLongestHold = 64;

    explicit GenerationThreads(int64_t full);

    int64_t current() const { return current_; }

    // After a window decoded with current() threads over `wallSeconds`, in which the process's
    // threads waited `waitSeconds` in all for a processor: the count for the next window.
    int64_t next(double wallSeconds, double waitSeconds);

private:
    int64_t full_;
    int64_t current_;
    int64_t hold_ = kFirstHold;
    int64_t windowsLeft_ = 0;
    bool rising_ = false;  // the window just told of was the first after a rise
};

}  // namespace nolt
