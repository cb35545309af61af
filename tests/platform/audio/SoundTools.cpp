/*
 * Drives command-line audio programs as child processes and turns recorded sound into numbers a
 * test can compare. `makeTone` goes through `run` and returns once the program has ended, while
 * `play` hands back a child that may still be playing. A `Recorded` object takes blocks in `add`,
 * mixes them to mono under its mutex and wakes `waitUntil`; the copies it gives out can then go to
 * `loudSeconds` or `bandLevel`. Both measures assume 48 kHz, the rate `makeTone` writes.
 */
#include "SoundTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nolt::test {
namespace {
// Applies to each wait separately, so `run` may take longer than this in total when output keeps
// arriving.
constexpr std::chrono::seconds kPatience{30};
}

int run(const std::string& program, const std::vector<std::string>& arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = arguments, .captureErrorOutput = false});
    if (!child) return -1;
    child->closeInput();
    // Output is drained before the exit is awaited, because a child that fills its pipe would
    // block and never end.
    while (auto line = child->readOutputLine(kPatience)) {
        if (!*line) break;
    }
    auto status = child->wait(kPatience);
    if (!status) return -1;
    return status->code.value_or(-1);
}

std::filesystem::path makeTone(const std::filesystem::path& folder, const std::string& name, int hertz,
                               double seconds) {
    const auto file = folder / (name + ".wav");
    // The tone peaks at 0.5, an RMS of about 0.35. A failed run marks the test as failed, but the
    // path is still returned.
    EXPECT_EQ(run("sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", file.string(), "synth", std::to_string(seconds),
                          "sine", std::to_string(hertz), "vol", "0.5"}),
              0);
    return file;
}

ChildProcess play(const std::filesystem::path& file, const std::string& sink, const std::string& name) {
    auto child = ChildProcess::spawn({.program = "paplay",
                                      .arguments = {"--latency-msec=50", "--device=" + sink, "--client-name=" + name,
                                                    "--property=application.name=" + name, file.string()},
                                      .captureErrorOutput = false});
    EXPECT_TRUE(child) << child.error().message();
    return std::move(*child);
}

void Recorded::add(const AudioBlock& block) {
    std::lock_guard lock(mutex_);
    // One time per block, not per frame, so the two vectors differ in length.
    times_.push_back(block.captureTime);
    for (std::uint32_t frame = 0; frame < block.frames; ++frame) {
        float sum = 0;
        for (std::uint8_t channel = 0; channel < block.channels; ++channel)
            sum += block.samples[std::size_t{frame} * block.channels + channel];
        // Channels are averaged, so a frame of 0.2 and 0.6 is stored as 0.4.
        samples_.push_back(sum / static_cast<float>(block.channels));
    }
    grew_.notify_all();
}

bool Recorded::waitUntil(const std::function<bool(const std::vector<float>&)>& ready) {
    std::unique_lock lock(mutex_);
    // `ready` runs with the mutex held and must not call back into this object. It is checked
    // before the first wait, so samples that already satisfy it return at once.
    return grew_.wait_for(lock, kPatience, [&] { return ready(samples_); });
}

std::vector<float> Recorded::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

std::vector<double> Recorded::captureTimes() const {
    std::lock_guard lock(mutex_);
    return times_;
}

double loudSeconds(const std::vector<float>& samples, double threshold) {
    constexpr std::size_t window = 960;
    std::size_t loud = 0;
    // A tail shorter than a window is ignored: 2,000 samples give two windows, and the last 80
    // don't count.
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) sum += double{samples[i]} * samples[i];
        if (std::sqrt(sum / window) > threshold) ++loud;
    }
    return static_cast<double>(loud * window) / 48000.0;
}

double bandLevel(const std::vector<float>& samples, double hertz) {
    // Goertzel per 100 ms window, the loudest window reported: a recording may hold gaps (the
    // server drops silence when a player joins), and one filter run across a gap would let the
    // tone's phase jump cancel its own power. Only whole windows count: a few samples at the end
    // would let any sound pass the narrow band.
    const std::size_t window = std::min<std::size_t>(4800, samples.size());
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hertz / 48000.0);
    double loudest = 0;
    // An empty recording makes `window` zero; without the check `start` would never advance and
    // the loop would not end.
    for (std::size_t start = 0; window > 0 && start + window <= samples.size(); start += window) {
        const std::size_t end = start + window;
        double previous = 0, before = 0;
        for (std::size_t i = start; i < end; ++i) {
            const double current = samples[i] + coefficient * previous - before;
            before = previous;
            previous = current;
        }
        // For amplitude 0.5 over 4,800 samples the power is 1,200², which the next step turns into
        // 0.5 and then an RMS of about 0.354. Rounding can leave a tiny negative power, hence the
        // clamp before the root.
        const double power = previous * previous + before * before - coefficient * previous * before;
        // A full-scale sine of amplitude A gives power (A·N/2)²: report the equivalent RMS.
        loudest = std::max(
            loudest, std::sqrt(std::max(power, 0.0)) * 2 / static_cast<double>(end - start) / std::numbers::sqrt2);
    }
    return loudest;
}

}  // namespace nolt::test
