#include "core/model/MeetingList.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

Meeting titled(std::string title) {
    Meeting meeting;
    meeting.title = std::move(title);
    return meeting;
}

// Copies share the entries; equality still means the same meeting objects in the same order,
// however each list was made.
TEST(MeetingListTest, CopiesShareTheirEntriesAndListsCompareByMeetingObjects) {
    const MeetingList list = MeetingList::of({titled("Budget"), titled("Launch")});
    const MeetingList copy = list;
    EXPECT_TRUE(copy.sharesEntriesWith(list));
    EXPECT_EQ(&copy[1], &list[1]);
    EXPECT_EQ(copy, list);

    const MeetingList rebuilt(list.entries());
    EXPECT_FALSE(rebuilt.sharesEntriesWith(list));
    EXPECT_EQ(rebuilt, list);
    EXPECT_NE(MeetingList(std::vector<MeetingList::Entry>{list.entries()[1], list.entries()[0]}), list);
    EXPECT_NE(MeetingList::of({titled("Budget"), titled("Launch")}), list) << "other objects, same contents";

    const MeetingList none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_EQ(none, MeetingList(std::vector<MeetingList::Entry>{}));
    EXPECT_EQ(none.find(list[0].id), nullptr);
}

}  // namespace
}  // namespace nolt
