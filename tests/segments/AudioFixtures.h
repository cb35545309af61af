// Real audio for the segment tests, made once per build tree and kept there: speech spoken by
// espeak-ng and tones made by sox, as WAVE files, and their samples decoded into float planes
// for feeding writers. Files are generated into a temporary name and renamed into place, so
// test programs that run at the same time never see half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt::test {

// Planar 32-bit float samples at one rate.
struct Samples {
    double sampleRate = 0;
    std::vector<std::vector<float>> planes;

    std::int64_t frames() const { return planes.empty() ? 0 : static_cast<std::int64_t>(planes[0].size()); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

// A few seconds of a fixed espeak-ng voice (22,050 Hz, mono).
std::filesystem::path speechWave();
// A sine tone made by sox: 16-bit WAVE at `rate` with `channels` channels, `amplitude` of full
// scale, `seconds` long.
std::filesystem::path toneWave(double frequency, double seconds, int rate, int channels, double amplitude);

// Every sample of a file that FFmpeg decodes.
Samples decodeAll(const std::filesystem::path& path);

// Encodes `samples` (48 kHz) into a new ADTS file with the project's encoder, `block` frames
// per write; returns the encoder's priming frames.
std::int64_t encodeADTS(const Samples& samples, const std::filesystem::path& path, int bitRate = 64000,
                        std::int64_t block = 480);

// Runs a program to its end; the test fails when it cannot start or does not succeed.
void runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace nolt::test
