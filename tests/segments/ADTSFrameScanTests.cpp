// The ADTS frame scan (whole frames from the start, stopping at the first bad or short header)
// and the run finder that repairs look past damage with.
#include <gtest/gtest.h>

#include "ADTSBytes.h"
#include "segments/ADTSFrameRuns.h"
#include "segments/ADTSFrameScan.h"

namespace nolt {
namespace {

using test::ADTSFrame;
using test::repeated;

// Builds byte strings from hand-made 100-byte frames and compares what the scan and the run finder
// report with sums worked out by hand. The scan tests read a row's bytes from offset 0 and check
// the frame count, the bytes those whole frames cover and the sample rate. The run tests expect
// offset, length and frame count for each stretch of frames, so the finder has to resume after
// damage where the scan stops. Expected numbers depend on the default frame length, so changing it
// in the helper breaks them.
struct ScanCase {
    const char* name;
    std::string bytes;
    std::int64_t frames;
    std::int64_t completeBytes;
    std::optional<double> sampleRate;
};

TEST(ADTSFrameScan, CountsTheWholeFramesAtTheStart) {
    const std::string stream = repeated(ADTSFrame{}, 375);
    // Taking 40 bytes off 37,500 leaves 60 bytes of frame 375, so 374 frames and 37,400 bytes
    // count as complete.
    const std::string cut = stream.substr(0, stream.size() - 40);
    const std::vector<ScanCase> cases = {
        {"empty", "", 0, 0, std::nullopt},
        {"shorter than a header", std::string(6, '\xFF'), 0, 0, std::nullopt},
        {"375 whole frames at 48 kHz", stream, 375, 375 * 100, 48000},
        {"the last frame cut in the middle", cut, 374, 374 * 100, 48000},
        {"a frame length field below 7", ADTSFrame{}.bytes() + ADTSFrame{.length = 6}.bytes() + ADTSFrame{}.bytes(), 1,
         100, 48000},
        {"a frame length field of 0", ADTSFrame{.length = 0}.bytes(), 0, 0, std::nullopt},
        {"four raw data blocks in one frame", ADTSFrame{.rawBlocks = 4}.bytes(), 4, 100, 48000},
        {"the first rate index is reserved",
         ADTSFrame{.frequencyIndex = 15}.bytes() + ADTSFrame{.frequencyIndex = 4}.bytes(), 2, 200, 44100},
        {"MPEG-2 without CRC", ADTSFrame{.byte1 = 0xF9}.bytes(), 1, 100, 48000},
        {"MPEG-4 with CRC", ADTSFrame{.byte1 = 0xF0}.bytes(), 1, 100, 48000},
        {"layer bits 01", ADTSFrame{.byte1 = 0xF2}.bytes(), 0, 0, std::nullopt},
        {"layer bits 10", ADTSFrame{.byte1 = 0xF4}.bytes(), 0, 0, std::nullopt},
        {"junk between frames stops the scan", ADTSFrame{}.bytes() + "junk" + ADTSFrame{}.bytes(), 1, 100, 48000},
        {"a cut first frame contributes no rate", ADTSFrame{}.bytes().substr(0, 50), 0, 0, std::nullopt},
    };
    // A reserved rate index does not end the scan: that row counts both frames and takes its
    // 44,100 from the second one. Four raw blocks in one header count as four frames but still
    // only 100 bytes.
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ADTSFrameScan scan(c.bytes);
        EXPECT_EQ(scan.frames, c.frames);
        EXPECT_EQ(scan.completeBytes, c.completeBytes);
        EXPECT_EQ(scan.sampleRate, c.sampleRate);
    }
}

TEST(ADTSFrameScan, SecondsFollowFramesAndRate) {
    // An AAC frame holds 1,024 samples, so 375 × 1,024 / 48,000 is exactly 8 seconds and can be
    // compared without a tolerance.
    EXPECT_EQ(ADTSFrameScan(repeated(ADTSFrame{}, 375)).seconds(), 8.0);
    EXPECT_EQ(ADTSFrameScan(std::string()).seconds(), std::nullopt);
    // Index 13 names no rate, so there is nothing to divide by and the result is empty, not zero.
    EXPECT_EQ(ADTSFrameScan(ADTSFrame{.frequencyIndex = 13}.bytes()).seconds(), std::nullopt);
}

TEST(ADTSFrameScan, ASliceScansLikeACopy) {
    const std::string bytes = "xyz" + repeated(ADTSFrame{}, 3);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The span starts three bytes into the string, and completeBytes counts from the start of the
    // span: 300, not 303.
    const ADTSFrameScan slice(std::span(data + 3, bytes.size() - 3));
    EXPECT_EQ(slice, ADTSFrameScan(repeated(ADTSFrame{}, 3)));
    EXPECT_EQ(slice.completeBytes, 300);
}

TEST(ADTSFrameRuns, FindsTheFramesAfterDamage) {
    const std::string frames = repeated(ADTSFrame{}, 3);
    // A header whose length field is broken (8000 bytes): the "frame" it claims is taken as
    // one, and the scan finds its way back to the real frames after it.
    const std::string brokenLength = ADTSFrame{.length = 8000}.bytes().substr(0, 7);
    struct RunsCase {
        const char* name;
        std::string bytes;
        std::vector<ADTSFrameRuns::Run> runs;
        bool prefix;
    };
    // The broken header sits at 300 and claims 8,000 bytes, so the first run reaches 8,300 with
    // four frames. The filler ends at 300 + 7 + 10,000 = 10,307, where the second run starts. With
    // no runs at all, isPrefix() is still true.
    const std::vector<RunsCase> cases = {
        {"clean", frames, {{0, 300, 3}}, true},
        {"torn tail", frames + ADTSFrame{}.bytes().substr(0, 60), {{0, 300, 3}}, true},
        {"junk in the middle", frames + "junk!" + frames, {{0, 300, 3}, {305, 300, 3}}, false},
        {"a broken length field in the middle",
         frames + brokenLength + std::string(10000, '\x11') + frames,
         {{0, 8300, 4}, {10307, 300, 3}},
         false},
        {"junk at the start", "junk" + frames, {{4, 300, 3}}, false},
        {"junk only", std::string(500, '\x22'), {}, true},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ADTSFrameRuns found = ADTSFrameRuns::find(c.bytes);
        EXPECT_EQ(found.runs, c.runs);
        EXPECT_EQ(found.isPrefix(), c.prefix);
        std::int64_t frameCount = 0;
        for (const auto& run : c.runs) frameCount += run.frames;
        EXPECT_EQ(found.frames, frameCount);
    }
}

TEST(ADTSFrameRuns, ASyncPatternInsideAPayloadIsNotTakenForAHeader) {
    // After junk, a lone header-like pattern whose "frame" is not followed by a header.
    std::string fake = ADTSFrame{.length = 20}.bytes();
    // The fake header at 104 claims 20 bytes, but offset 124 holds 0x33 and no header. The real
    // last frame starts at 154 and is accepted because it ends with the data.
    const std::string bytes = ADTSFrame{}.bytes() + "junk" + fake + std::string(30, '\x33') + ADTSFrame{}.bytes();
    const ADTSFrameRuns found = ADTSFrameRuns::find(bytes);
    ASSERT_EQ(found.runs.size(), 2u);
    EXPECT_EQ(found.runs[1].offset, static_cast<std::int64_t>(bytes.size()) - 100);
    EXPECT_EQ(found.frames, 2);
}

}  // namespace
}  // namespace nolt
