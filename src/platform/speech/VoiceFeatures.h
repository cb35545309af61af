// The short-time voice features that speaker clustering compares: every 10 ms, over a 25 ms
// Hamming window of 16 kHz mono samples, the frame's log energy and 12 mel-frequency cepstral
// coefficients (40 mel bands from 60 Hz to 7.6 kHz, the first coefficient left out because it
// follows loudness, not the voice), and the voice's pitch where the frame is voiced (the
// strongest normalised autocorrelation between 60 and 400 Hz over 40 ms, at half the rate).
// Pure functions and a stream object; any thread, one caller per stream.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace nolt::VoiceFeatures {

inline constexpr double kSampleRate = 16000;
inline constexpr double kFrameSeconds = 0.01;
inline constexpr std::size_t kCoefficients = 12;

struct Frame {
    // Natural log of the window's mean power (full scale 1).
    double logEnergy = 0;
    std::array<double, kCoefficients> cepstrum{};
    // Natural log of the pitch in Hz; none where the frame is not voiced.
    std::optional<double> logPitch;
};

// One frame per 10 ms of `samples` (at kSampleRate) that a whole window fits.
std::vector<Frame> frames(std::span<const float> samples);

// The frames of audio that comes in pieces, each made once: equal to frames() of the whole
// audio so far, except that a frame waits until the samples its pitch looks at have come
// (where frames() of a finished recording leaves the last ones' pitch out).
class Stream {
public:
    // Appends the frames that `samples` complete to `out`.
    void append(std::span<const float> samples, std::vector<Frame>& out);
    // Forgets the audio; the next frame is frame 0 of a new stream.
    void reset() { pending_.clear(); }

private:
    // From the first sample of the next frame on.
    std::vector<float> pending_;
    std::vector<std::complex<double>> spectrum_;
    std::vector<double> decimated_;
};

}  // namespace nolt::VoiceFeatures
