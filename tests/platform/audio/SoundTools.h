// Helpers for the recording tests: sounds made with sox in a scratch folder,
// players started with paplay at a low latency (a null sink otherwise delivers in bursts of
// about two seconds), pactl commands, and a thread-safe collector of recorded blocks that
// measures what it heard.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/process/ChildProcess.h"
#include "platform/audio/AudioBlock.h"

namespace nolt::test {

// Runs a command to its end and returns its exit code (-1 when it could not run).
int run(const std::string& program, const std::vector<std::string>& arguments);

// A sine tone as a WAV file.
std::filesystem::path makeTone(const std::filesystem::path& folder, const std::string& name, int hertz, double seconds);

// Plays `file` into `sink` as the application `name`.
ChildProcess play(const std::filesystem::path& file, const std::string& sink, const std::string& name);

// Mono blocks as they arrive; every method may be called from any thread.
class Recorded {
public:
    void add(const AudioBlock& block);
    // Waits (up to a generous limit) until `ready` holds for the samples so far.
    bool waitUntil(const std::function<bool(const std::vector<float>&)>& ready);
    std::vector<float> samples() const;
    std::vector<double> captureTimes() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable grew_;
    std::vector<float> samples_;
    std::vector<double> times_;
};

// Seconds of `samples` at 48 kHz in 20 ms windows whose RMS is above `threshold`.
double loudSeconds(const std::vector<float>& samples, double threshold = 0.01);
// RMS of the loudest 100 ms of `samples` at 48 kHz within a narrow band around `hertz` (Goertzel).
double bandLevel(const std::vector<float>& samples, double hertz);

}  // namespace nolt::test
