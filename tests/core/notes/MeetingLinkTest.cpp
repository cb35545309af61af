/*
 * Checks that a meeting link holds the identifier in upper case and adds `?t=` only for a finite
 * time of zero or more, with at most one decimal; other times give the plain link.
 */
#include "core/notes/MeetingLink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nolt {
namespace {

TEST(MeetingLinkTest, WritesTheIdentifierAndAUsableTime) {
    const UUID id = *UUID::parse("ba7816bf-8f01-5fea-8141-40de5dae2223");
    const std::string base = "nolt://meeting/BA7816BF-8F01-5FEA-8141-40DE5DAE2223";
    EXPECT_EQ(MeetingLink::to(id), base);
    EXPECT_EQ(MeetingLink::to(id, 42), base + "?t=42");
    EXPECT_EQ(MeetingLink::to(id, 12.34), base + "?t=12.3");
    EXPECT_EQ(MeetingLink::to(id, 0), base + "?t=0");
    EXPECT_EQ(MeetingLink::to(id, -1), base);
    EXPECT_EQ(MeetingLink::to(id, std::nan("")), base);
    EXPECT_EQ(MeetingLink::to(id, INFINITY), base);
}

}  // namespace
}  // namespace nolt
