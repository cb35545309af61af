// The bounded handoff between the capture and a live consumer, and the router in front of it:
// drops of the oldest chunk with exact counts, a producer thread against a consumer that does
// not take, the end of the stream, and the router's retiring of handoffs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/live/LiveAudioRouter.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;

LiveAudioChunk chunk(double at, double duration) {
    return {CaptureBuffer{PCMBuffer(48000, 1, 480), std::nullopt}, at, duration};
}

TEST(LiveAudioHandoff, CapacityIsAtLeastOne) {
    for (const std::int64_t asked : {0, -5, 1, 128}) {
        EXPECT_EQ(LiveAudioHandoff(asked).capacity(), std::max<std::int64_t>(1, asked)) << asked;
    }
}

TEST(LiveAudioHandoff, AFullQueueDropsItsOldestChunkAndCountsIt) {
    LiveAudioHandoff handoff(2);
    handoff.offer(chunk(0.0, 0.1));
    handoff.offer(chunk(0.1, 0.2));
    handoff.offer(chunk(0.3, 0.3));
    EXPECT_EQ(handoff.counts(),
              (LiveAudioHandoff::Counts{.offered = 3, .dropped = 1, .droppedSeconds = 0.1, .maxQueued = 2}));
    handoff.finish();
    handoff.offer(chunk(0.6, 0.1));
    EXPECT_EQ(handoff.counts().offered, 4);
    EXPECT_EQ(handoff.counts().dropped, 1);
    // The waiting chunks still come out after the finish, then the end.
    EXPECT_DOUBLE_EQ(handoff.take()->sessionSeconds, 0.1);
    EXPECT_DOUBLE_EQ(handoff.take()->sessionSeconds, 0.3);
    EXPECT_FALSE(handoff.take().has_value());
}

TEST(LiveAudioHandoff, AProducerThreadNeverWaitsForAConsumerThatDoesNotTake) {
    LiveAudioHandoff handoff(128);
    constexpr int offers = 10000;
    std::thread producer([&] {
        for (int i = 0; i < offers; ++i) handoff.offer(chunk(i * 0.01, 0.01));
    });
    producer.join();
    const LiveAudioHandoff::Counts counts = handoff.counts();
    EXPECT_EQ(counts.offered, offers);
    EXPECT_EQ(counts.dropped, offers - 128);
    EXPECT_NEAR(counts.droppedSeconds, (offers - 128) * 0.01, 1e-6);
    EXPECT_EQ(counts.maxQueued, 128);
    // The newest 128 wait, in order.
    EXPECT_NEAR(handoff.take()->sessionSeconds, (offers - 128) * 0.01, 1e-9);
}

TEST(LiveAudioHandoff, AWaitingConsumerWakesForAChunkAndForTheEnd) {
    LiveAudioHandoff handoff(4);
    std::vector<double> taken;
    std::thread consumer([&] {
        while (std::optional<LiveAudioChunk> next = handoff.take()) taken.push_back(next->sessionSeconds);
    });
    handoff.offer(chunk(1.0, 0.1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    handoff.offer(chunk(1.1, 0.1));
    handoff.finish();
    consumer.join();
    EXPECT_EQ(taken, (std::vector<double>{1.0, 1.1}));
}

TEST(LiveAudioRouter, EachSourceHasAtMostOneHandoffAndARetiredOneIsFinished) {
    LiveAudioRouter router;
    auto a = std::make_shared<LiveAudioHandoff>(4);
    auto b = std::make_shared<LiveAudioHandoff>(4);
    router.install(a, Source::microphone);
    router.install(a, Source::microphone);
    router.receive(CaptureBuffer{PCMBuffer(48000, 1, 480), std::nullopt}, Source::microphone, 0, 0.01);
    // A buffer of a source without a handoff is ignored.
    router.receive(CaptureBuffer{PCMBuffer(48000, 1, 480), std::nullopt}, Source::system, 0, 0.01);
    EXPECT_EQ(a->counts().offered, 1);
    router.install(b, Source::microphone);
    ASSERT_TRUE(a->take().has_value());
    EXPECT_FALSE(a->take().has_value()) << "replacing A finishes it";
    router.install(nullptr, Source::microphone);
    EXPECT_FALSE(b->take().has_value()) << "removing B finishes it";
    auto c = std::make_shared<LiveAudioHandoff>(4);
    router.install(c, Source::system);
    router.removeAll();
    EXPECT_FALSE(c->take().has_value());
}

}  // namespace
}  // namespace nolt::test
