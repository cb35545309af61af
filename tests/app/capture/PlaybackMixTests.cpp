/*
 * Feeds one mixer samples under stream numbers and checks the sums it adds into a caller's block,
 * oldest samples first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/capture/PlaybackMix.h"

namespace nolt {
namespace {

TEST(PlaybackMix, addsWhatEachStreamHeldAndKeepsTheRestForTheNextBlock) {
    PlaybackMix mix;
    const std::vector<float> first = {0.1f, 0.2f, 0.3f};
    const std::vector<float> second = {0.5f};
    mix.hold(1, first);
    mix.hold(2, second);
    std::vector<float> block = {1, 1};
    mix.addInto(block);
    // The block's own ones stay in the sum: 1 + 0.1 + 0.5 = 1.6, then 1 + 0.2 = 1.2, as stream 2
    // is already used up.
    EXPECT_EQ(block, (std::vector<float>{1.6f, 1.2f}));
    block = {0, 0};
    mix.addInto(block);
    EXPECT_EQ(block, (std::vector<float>{0.3f, 0}));  // only the first stream had more
    block = {0, 0};
    mix.addInto(block);
    EXPECT_EQ(block, (std::vector<float>{0, 0}));
}

TEST(PlaybackMix, holdsAtMostASecondPerStreamAndForgetsWhatItHeldWhenCleared) {
    PlaybackMix mix;
    std::vector<float> old(96000, 0.25f);
    const std::vector<float> recent(10, 0.5f);
    mix.hold(1, old);
    mix.hold(1, recent);
    // The block is as long as the limit, so it drains the stream: 95990 old samples, then the ten
    // recent ones.
    std::vector<float> block(96000, 0);
    mix.addInto(block);
    EXPECT_EQ(block.front(), 0.25f);
    EXPECT_EQ(block.back(), 0.5f);  // the oldest ten samples gave way
    mix.hold(1, recent);
    mix.clear();
    std::vector<float> silent(10, 0);
    mix.addInto(silent);
    EXPECT_EQ(silent, std::vector<float>(10, 0));
}

}  // namespace
}  // namespace nolt
