/*
 * Builds CompactNumbers from rows on both sides of the two-byte limit and reads them back by
 * index, as one whole run and as each run that reaches the end. valuesOf turns a run into a
 * vector, so the comparisons also exercise forEach.
 */
#include <gtest/gtest.h>

#include "app/store/CompactNumbers.h"

#include <cstdint>
#include <vector>

namespace nolt::test {
namespace {

std::vector<std::uint32_t> valuesOf(const CompactNumbers::Run& run) {
    std::vector<std::uint32_t> values;
    run.forEach([&](std::uint32_t value) { values.push_back(value); });
    return values;
}

// Numbers are held in two bytes while every one fits and in four once one does not; each is
// read back whole, alone or in a stretch, either way.
TEST(CompactNumbers, holdsEveryNumberInTwoBytesWhileAllFitAndInFourOtherwise) {
    // Two bytes hold at most 65,535, so a single 65,536 among small numbers moves the whole row to
    // four.
    const struct {
        const char* name;
        std::vector<std::uint32_t> values;
        bool narrow;
    } rows[] = {
        {"none", {}, true},
        {"small", {0, 7, 3, 7, 1}, true},
        {"the largest of two bytes", {65'535, 0, 65'534, 12}, true},
        {"one past two bytes", {3, 65'536, 0, 65'535}, false},
        {"the largest of four bytes", {4'294'967'295u, 1, 65'536, 0, 2}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CompactNumbers numbers(row.values);
        EXPECT_EQ(numbers.narrow(), row.narrow);
        ASSERT_EQ(numbers.size(), row.values.size());
        for (std::size_t at = 0; at < row.values.size(); ++at) EXPECT_EQ(numbers[at], row.values[at]) << at;
        EXPECT_EQ(valuesOf(numbers.run(0, numbers.size())), row.values);
        // Starting at a later number shows that the offset counts numbers, not bytes, in either
        // width.
        for (std::size_t from = 0; from < row.values.size(); ++from) {
            const CompactNumbers::Run run = numbers.run(from, row.values.size() - from);
            EXPECT_EQ(run.size(), row.values.size() - from);
            EXPECT_EQ(valuesOf(run), std::vector<std::uint32_t>(row.values.begin() + static_cast<std::ptrdiff_t>(from),
                                                                row.values.end()));
        }
        // A run may start at the very end as long as its length is zero.
        EXPECT_TRUE(numbers.run(row.values.size(), 0).empty());
    }
    EXPECT_TRUE(CompactNumbers::Run().empty());
    EXPECT_EQ(CompactNumbers().size(), 0u);
}

}  // namespace
}  // namespace nolt::test
