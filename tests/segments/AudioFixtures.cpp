/*
 * Wraps external programs and the project's own reader and encoder as helpers for tests. Both wave
 * functions go through one cache that runs the program only when the fixture's name is absent, so
 * a changed recipe needs a changed name. Decoding yields the same planar samples that encoding
 * accepts, which lets a test pass audio from file to file. Problems are reported as googletest
 * failures from inside the helpers, so these are meant to be called from a running test.
 */
#include "AudioFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "core/base/UUID.h"
#include "core/process/ChildProcess.h"
#include "core/files/PosixFileSystem.h"
#include "segments/AACAudioFile.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"

namespace nolt::test {

namespace {

std::filesystem::path fixtureFolder() {
    std::filesystem::path folder = buildDirectory() / "fixtures" / "capture";
    std::filesystem::create_directories(folder);
    return folder;
}

// The fixture `name`, made by `make(temporaryPath)` unless it exists.
template <class Make>
std::filesystem::path cached(const std::string& name, Make make) {
    const std::filesystem::path path = fixtureFolder() / name;
    if (std::filesystem::exists(path)) return path;
    // The random part keeps programs that make the same fixture at once out of each other's file.
    // The name goes last so that the extension survives, because sox chooses its output format by
    // it.
    const std::filesystem::path temporary = fixtureFolder() / (".tmp-" + UUID::random().text() + "-" + name);
    make(temporary);
    // Both names are in one folder, so the rename is atomic and replaces a file that another
    // program put there meanwhile.
    std::filesystem::rename(temporary, path);
    return path;
}

}  // namespace

// This has to return void, because the fatal assertions return from the function they stand in.
// They end only this helper, not the test that called it.
void runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::expected<ChildProcess, ChildProcessError> child =
        ChildProcess::spawn({.program = program, .arguments = arguments, .captureErrorOutput = false});
    ASSERT_TRUE(child.has_value()) << program << ": " << child.error().message();
    std::expected<ExitStatus, ChildProcessError> ended = child->wait(std::chrono::minutes(2));
    ASSERT_TRUE(ended.has_value()) << program;
    ASSERT_TRUE(ended->succeeded()) << program << " failed";
}

std::filesystem::path speechWave() {
    // The name says nothing of the voice, speed or text, so after a change to them an existing
    // build tree keeps its old speech.
    return cached("speech.wav", [](const std::filesystem::path& path) {
        runProgram("espeak-ng", {"-v", "en-us", "-s", "160", "-w", path.string(),
                                 "Nolt keeps every meeting in a folder on your disk. The recording continues while "
                                 "the segments roll over, and nothing said is lost."});
    });
}

std::filesystem::path toneWave(double frequency, double seconds, int rate, int channels, double amplitude) {
    // Undithered: sox's dither is random, and the encoder's output (and so every level measured
    // after it) would differ from one made fixture to the next.
    const std::string name =
        fmt::format("tone-{}-{}-{}-{}-{}-exact.wav", frequency, seconds, rate, channels, amplitude);
    return cached(name, [&](const std::filesystem::path& path) {
        // The effects run in order: `synth` makes a full-scale sine and `vol` then scales it, so
        // an amplitude of 0.5 peaks at half of full scale.
        runProgram("sox", {"-D", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), "-b", "16",
                           path.string(), "synth", fmt::format("{}", seconds), "sine", fmt::format("{}", frequency),
                           "vol", fmt::format("{}", amplitude)});
    });
}

Samples decodeAll(const std::filesystem::path& path) {
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = opener.open(path);
    EXPECT_TRUE(reader.has_value()) << path << ": " << (reader ? "" : reader.error().message());
    Samples samples;
    if (!reader) return samples;
    samples.sampleRate = (*reader)->sampleRate();
    const std::size_t channels = static_cast<std::size_t>((*reader)->channelCount());
    // The planes are sized up front from the length the reader reports, so reads can write
    // straight into them.
    samples.planes.assign(channels, std::vector<float>(static_cast<std::size_t>((*reader)->length())));
    std::vector<float*> planes(channels);
    std::int64_t position = 0;
    while (position < (*reader)->length()) {
        for (std::size_t channel = 0; channel < channels; ++channel)
            planes[channel] = samples.planes[channel].data() + position;
        // A read may return fewer frames than asked for. The pointers are therefore set anew from
        // `position` on each pass, and only the remainder is requested.
        std::expected<std::int64_t, AudioFileError> got = (*reader)->read(planes, (*reader)->length() - position);
        if (!got || *got == 0) break;
        position += *got;
    }
    // Cuts the planes to what was really read: if 1000 frames were reported and reading ended at
    // 600, frames() gives 600 and not 400 zeros more.
    for (auto& plane : samples.planes) plane.resize(static_cast<std::size_t>(position));
    return samples;
}

std::int64_t encodeADTS(const Samples& samples, const std::filesystem::path& path, int bitRate, std::int64_t block) {
    PosixFileSystem files;
    auto file = AACAudioFile::create(files, path, static_cast<int>(samples.planes.size()), bitRate);
    EXPECT_TRUE(file.has_value()) << (file ? "" : file.error());
    if (!file) return 0;
    std::vector<const float*> planes(samples.planes.size());
    for (std::int64_t at = 0; at < samples.frames(); at += block) {
        for (std::size_t channel = 0; channel < planes.size(); ++channel)
            planes[channel] = samples.planes[channel].data() + at;
        // The last block is shortened to what is left: 1000 frames in blocks of 480 are written as
        // 480, 480 and 40. `block` must be above zero for the loop to advance, and the planes must
        // be equally long, as frames() looks only at the first.
        EXPECT_TRUE((*file)->write(planes, std::min(block, samples.frames() - at)));
    }
    EXPECT_TRUE((*file)->close());
    return (*file)->primingFrames();
}

}  // namespace nolt::test
