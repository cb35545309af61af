/*
 * Checks two separate helpers with plain values, without a sound server: one picks leftover tap
 * objects by the process id and run id in their names, the other turns raw microphone frames into
 * sample buffers.
 */
#include "app/capture/SystemAudioTapCleanup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/capture/CaptureSampleBuffers.h"

namespace nolt {
namespace {

TEST(SystemAudioTapCleanup, picksTheObjectsOfGoneOrUnusedRuns) {
    namespace Cleanup = SystemAudioTapCleanup;
    const UUID id = UUID::random();
    const std::string prefix(Cleanup::prefix);
    EXPECT_EQ(Cleanup::uid(42, id), prefix + "42." + id.text());
    const std::vector<Cleanup::Object> objects = {
        {1, "other.module.7"},                   // not ours
        {2, prefix + "abc." + id.text()},        // no process id
        {3, prefix},                             // nothing after the prefix
        {4, Cleanup::uid(500, id)},              // this process, not active
        {5, Cleanup::uid(500, UUID::random())},  // this process, active
        {6, Cleanup::uid(77, id)},               // another running copy
        {7, Cleanup::uid(78, id)},               // a process that is gone
    };
    const auto alive = [](pid_t pid) { return pid == 77; };
    // Index 4 is the object with id 5, the only active one. Process 500 isn't alive for the lambda
    // either, so that list alone keeps it. Ids 2 and 3 have our prefix but no readable process id,
    // so they count as leftovers.
    EXPECT_EQ(Cleanup::leftovers(objects, {objects[4].uid}, 500, alive), (std::vector<std::uint32_t>{2, 3, 4, 7}));
    EXPECT_TRUE(Cleanup::isProcessAlive(::getpid()));
}

TEST(CaptureSampleBuffers, downmixesTheMicrophoneToMono) {
    EXPECT_EQ(MicrophoneDownmix::weights(0), std::vector<float>{});
    EXPECT_EQ(MicrophoneDownmix::weights(2), (std::vector<float>{0.5f, 0.5f}));
    // Beyond stereo the first channel is taken alone; averaging would give 0.25 each.
    EXPECT_EQ(MicrophoneDownmix::weights(4), (std::vector<float>{1, 0, 0, 0}));
    const float stereo[] = {0.2f, 0.4f, -1.0f, 1.0f};
    const auto mono = CaptureSampleBuffers::monoSample({stereo, 2, 48000, 2, 12.5});
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->samples.channelCount(), 1);
    // Each frame is averaged: (0.2 + 0.4) / 2 = 0.3, then (-1 + 1) / 2 = 0.
    EXPECT_FLOAT_EQ(mono->samples.buffer(0)[0], 0.3f);
    EXPECT_FLOAT_EQ(mono->samples.buffer(0)[1], 0.0f);
    EXPECT_EQ(mono->presentationSeconds, 12.5);
    const float four[] = {0.7f, 0.1f, 0.1f, 0.1f};
    EXPECT_FLOAT_EQ(CaptureSampleBuffers::monoSample({four, 1, 48000, 4, 0})->samples.buffer(0)[0], 0.7f);
    const auto kept = CaptureSampleBuffers::sample({stereo, 2, 44100, 2, 1});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->samples.layout(), PCMBuffer::Layout::interleaved);
    // Index 3 is the second frame's right channel, so both channels were kept in order.
    EXPECT_FLOAT_EQ(kept->samples.buffer(0)[3], 1.0f);
    // No frames, or a sample rate of zero, gives no buffer.
    EXPECT_FALSE(CaptureSampleBuffers::sample({{}, 0, 48000, 2, 1}));
    EXPECT_FALSE(CaptureSampleBuffers::sample({stereo, 2, 0, 2, 1}));
}

}  // namespace
}  // namespace nolt
