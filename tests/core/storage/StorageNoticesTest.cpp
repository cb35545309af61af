// The notices of reading a library insert a meeting's title isolated, so that a title with a
// right-to-left override can neither show itself as another name nor turn the notices after it.
#include "core/storage/StorageNotices.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(StorageNotices, InsertATitleIsolatedAndCleaned) {
    EXPECT_EQ(StorageNotices::aboutMeeting("\u202Egnp.exe", "meetings/A", "Gone."),
              "\u201C\u2068gnp.exe\u2069\u201D in meetings/A: Gone.");
    EXPECT_EQ(StorageNotices::aboutMeeting("", "meetings/A", "Gone."), "The meeting in meetings/A: Gone.");
    EXPECT_NE(StorageNotices::importRecovered("\u05E9\u05DC\u05D5\u05DD")
                  .find("\u201C\u2068\u05E9\u05DC\u05D5\u05DD\u2069\u201D"),
              std::string::npos);
}

}  // namespace
}  // namespace nolt
