/*
 * Checks the sentence that describes a retention rule, the limits on its number of days, and how a
 * rule with an unknown mode survives reading and writing.
 */
#include "core/model/AudioRetentionPolicy.h"

#include <gtest/gtest.h>

#include "core/model/ModelTestSupport.h"

namespace nolt {
namespace {

using Mode = AudioRetentionPolicy::Mode;

TEST(AudioRetentionPolicy, SummariesNameTheRuleAndItsDays) {
    struct Case {
        AudioRetentionPolicy policy;
        const char* summary;
    };
    // Days matter only to deleteAfterDays: keepForever ignores its 7. A missing number counts as
    // 30, and 0 or -3 count as 1. Mode names are compared with their case, so "DeleteAfterDays" is
    // an unknown mode, and unknown modes read as keeping the audio.
    const Case cases[] = {
        {AudioRetentionPolicy::keepForever(), "Keep audio forever"},
        {{Mode::keepForever, 7}, "Keep audio forever"},
        {AudioRetentionPolicy::deleteAfterProcessing(), "Delete audio after notes are written"},
        {{Mode::deleteAfterDays, 14}, "Delete audio 14 days after notes are written or reviewed"},
        {{Mode::deleteAfterDays, std::nullopt}, "Delete audio 30 days after notes are written or reviewed"},
        {{Mode::deleteAfterDays, -3}, "Delete audio 1 days after notes are written or reviewed"},
        {AudioRetentionPolicy::deleteAfter(0), "Delete audio 1 days after notes are written or reviewed"},
        {AudioRetentionPolicy::deleteAfter(365), "Delete audio 365 days after notes are written or reviewed"},
        {{Mode("DeleteAfterDays"), 1}, "Keep audio (a newer Nolt's rule)"},
        {{Mode("deleteWhenArchived"), std::nullopt}, "Keep audio (a newer Nolt's rule)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.policy.summary(), c.summary) << c.policy.mode.rawValue;
    }
    // The factory already stores the raised value, so the field itself holds 1 and not -5.
    EXPECT_EQ(AudioRetentionPolicy::deleteAfter(-5).days, 1);
    EXPECT_EQ(AudioRetentionPolicy::dayChoices.front(), 7);
    EXPECT_EQ(AudioRetentionPolicy::dayChoices.back(), 365);
}

TEST(AudioRetentionPolicy, AModeOfANewerVersionIsWrittenBackUnchanged) {
    auto policy = test::decoded<AudioRetentionPolicy>(R"({"mode":"deleteWhenArchived","days":3,"extra":1})");
    ASSERT_TRUE(policy);
    // The unknown mode and its days are kept, while the unknown key "extra" is dropped.
    EXPECT_EQ(test::encoded(*policy), R"({"mode":"deleteWhenArchived","days":3})");
}

}  // namespace
}  // namespace nolt
