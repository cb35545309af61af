/*
 * Pins down when a model may be loaded, how much memory it is reckoned to need and what the user
 * is told on a refusal. The recording check on small machines comes before the comparison of
 * needed with available bytes. The expected figures are written out as sums, so a changed constant
 * in the guard shows up as a failing row.
 */
#include "llmprotocol/MemoryGuard.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using MemoryGuard::Decision;

constexpr int64_t GiB = 1'073'741'824;

struct GuardCase {
    const char* name;
    // Fields a row leaves out keep the defaults of the struct. Without captureActive a row counts
    // as not recording, and without expectedResidentBytes the need is reckoned from the file and
    // the context.
    MemoryGuard::Input input;
    Decision decision;
};

// The needed bytes are the resident estimate plus a reserve of 3 GiB, and equal figures still
// allow. In the worked example that is 4,822,083,584 + 3,221,225,472 = 8,043,309,056. An estimate
// given by the caller replaces the whole reckoning, context and overhead included, but is never
// taken below the file size: 1,000 for a file of 2,000,000,000 bytes counts as 2,000,000,000.
TEST(MemoryGuard, Decides) {
    const GuardCase cases[] = {
        {"RecordingOnA16GiBMachineRefusesWhateverIsFree",
         {.modelFileBytes = 1,
          .contextTokens = 512,
          .availableBytes = 12 * GiB,
          .physicalBytes = 16 * GiB,
          .captureActive = true},
         Decision::refuseWhileRecording()},
        {"RecordingOnExactly24GiBLeavesItToTheMemoryTest",
         {.modelFileBytes = 1'000'000'000,
          .contextTokens = 0,
          .availableBytes = 100 * GiB,
          .physicalBytes = 25'769'803'776,
          .captureActive = true},
         Decision::allow(1'000'000'000 + 419'430'400 + 3 * GiB)},
        {"NotRecordingOnAn8GiBMachineOnlyTheMemoryCounts",
         {.modelFileBytes = 1'000'000'000, .contextTokens = 0, .availableBytes = 5 * GiB, .physicalBytes = 8 * GiB},
         Decision::allow(1'000'000'000 + 419'430'400 + 3 * GiB)},
        {"WorkedExample",
         {.modelFileBytes = 4'000'000'000,
          .contextTokens = 8192,
          .availableBytes = 6'979'321'856,
          .physicalBytes = 64 * GiB},
         Decision::refuseLowMemory(8'043'309'056, 6'979'321'856)},
        {"SmallerCallerEstimateIsRaisedToTheFile",
         {.modelFileBytes = 2'000'000'000,
          .contextTokens = 8192,
          .expectedResidentBytes = 1'000,
          .availableBytes = 0,
          .physicalBytes = 64 * GiB},
         Decision::refuseLowMemory(2'000'000'000 + 3 * GiB, 0)},
        {"LargerCallerEstimateReplacesTheContextReckoning",
         {.modelFileBytes = 3'500'000'000,
          .contextTokens = 100'000,
          .expectedResidentBytes = 5'000'000'000,
          .availableBytes = 0,
          .physicalBytes = 64 * GiB},
         Decision::refuseLowMemory(8'221'225'472, 0)},
        {"NegativeContextCountsAsNone",
         {.modelFileBytes = 100, .contextTokens = -5, .availableBytes = 0, .physicalBytes = 64 * GiB},
         Decision::refuseLowMemory(100 + 419'430'400 + 3 * GiB, 0)},
        {"EqualFiguresAllow",
         {.modelFileBytes = 100,
          .contextTokens = 0,
          .availableBytes = 100 + 419'430'400 + 3 * GiB,
          .physicalBytes = 64 * GiB},
         Decision::allow(100 + 419'430'400 + 3 * GiB)},
        {"OneByteShortRefuses",
         {.modelFileBytes = 100,
          .contextTokens = 0,
          .availableBytes = 100 + 419'430'400 + 3 * GiB - 1,
          .physicalBytes = 64 * GiB},
         Decision::refuseLowMemory(100 + 419'430'400 + 3 * GiB, 100 + 419'430'400 + 3 * GiB - 1)},
    };
    for (const GuardCase& c : cases) {
        // The row's name is printed on a mismatch, and the loop goes on to the remaining rows.
        EXPECT_EQ(MemoryGuard::decide(c.input), c.decision) << c.name;
    }
}

TEST(MemoryGuard, EstimateCountsFileContextAndOverhead) {
    // 4,000,000,000 for the file, 8192 tokens at 49,152 bytes each (402,653,184) and 419,430,400
    // of overhead.
    EXPECT_EQ(MemoryGuard::estimatedResidentBytes(4'000'000'000, 8192), 4'822'083'584);
}

TEST(MemoryGuard, MessagesOfTheDecisions) {
    const Decision low = Decision::refuseLowMemory(8'043'309'056, 6'979'321'856);
    EXPECT_FALSE(low.allowed());
    // The message divides by 2^30 and rounds to one decimal, though it says GB: 8,043,309,056
    // bytes are 7.49 and print as 7.5.
    EXPECT_EQ(low.message(),
              "Not enough free memory to run the note writer right now (needs about 7.5 GB, 6.5 GB free). Quit some "
              "apps and try again.");

    EXPECT_EQ(Decision::refuseLowMemory(8'221'225'472, 0).message(),
              "Not enough free memory to run the note writer right now (needs about 7.7 GB, 0.0 GB free). Quit some "
              "apps and try again.");

    const Decision recording = Decision::refuseWhileRecording();
    EXPECT_FALSE(recording.allowed());
    EXPECT_EQ(recording.message(),
              "This computer doesn't have enough memory to write notes while it records. Nolt will write them when "
              "recording stops.");

    const Decision allow = Decision::allow(1);
    EXPECT_TRUE(allow.allowed());
    // An allowed decision carries no message at all, not an empty one.
    EXPECT_EQ(allow.message(), std::nullopt);
}

}  // namespace
}  // namespace nolt
