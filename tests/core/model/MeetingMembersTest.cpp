// The meeting's members as one tuple: every member of the record is in it, and a comparison
// through it skips only the members named.
#include "core/model/MeetingMembers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace nolt {
namespace {

struct Place {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t alignment = 1;
};

std::size_t alignedUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// The places of the members the tuple refers to, in the meeting's bytes, in order.
std::vector<Place> placesIn(const Meeting& meeting) {
    const auto members = MeetingMembers::of(meeting);
    const char* const base = reinterpret_cast<const char*>(&meeting);
    std::vector<Place> places;
    std::apply(
        [&](const auto&... member) {
            const auto add = [&]<class Member>(const Member& held) {
                const char* at = reinterpret_cast<const char*>(&held);
                // The preset, held by value, lies in the tuple, not in the meeting.
                if (at < base || at >= base + sizeof(Meeting)) return;
                places.push_back({static_cast<std::size_t>(at - base), sizeof(Member), alignof(Member)});
            };
            (add(member), ...);
        },
        members);
    std::ranges::sort(places, {}, &Place::offset);
    return places;
}

// Every byte of the record is a member the tuple refers to, or the padding the compiler puts
// before a member's alignment, but one hole the size of the preset, which the tuple holds by
// value: a member added to the record and not to the tuple leaves a second hole.
TEST(MeetingMembers, theTupleHoldsEveryMemberOfTheRecord) {
    const Meeting meeting;
    const std::vector<Place> places = placesIn(meeting);
    ASSERT_FALSE(places.empty());
    std::size_t end = 0;
    int holes = 0;
    const auto reach = [&](std::size_t offset, std::size_t alignment) {
        if (alignedUp(end, alignment) == offset) return;
        const std::size_t preset = alignedUp(end, alignof(MeetingTemplate)) + sizeof(MeetingTemplate);
        EXPECT_EQ(alignedUp(preset, alignment), offset) << "a member at byte " << end << " is not in the tuple";
        ++holes;
    };
    for (const Place& place : places) {
        EXPECT_GE(place.offset, end) << "two members overlap";
        reach(place.offset, place.alignment);
        end = place.offset + place.size;
    }
    reach(sizeof(Meeting), alignof(Meeting));
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(std::tuple_size_v<decltype(MeetingMembers::of(meeting))>, places.size() + 1);
}

TEST(MeetingMembers, aComparisonSkipsOnlyTheMembersNamed) {
    const Meeting first;
    Meeting second = first;
    const auto notes = [](const Meeting& m) { return std::tie(m.roughNotes, m.title); };
    EXPECT_TRUE(MeetingMembers::equalBut(first, second, notes));
    second.roughNotes = "Typed.";
    second.title = "Launch";
    EXPECT_TRUE(MeetingMembers::equalBut(first, second, notes));
    EXPECT_FALSE(first == second);
    // Every other member counts, the preset and the ones read through functions among them.
    const std::vector<std::function<void(Meeting&)>> changes = {
        [](Meeting& m) { m.transcriptSegments.emplace_back(); },
        [](Meeting& m) { m.useTemplate(MeetingTemplate::interview); },
        [](Meeting& m) { m.setTags({"launch"}); },
        [](Meeting& m) { m.speakers.emplace_back(); },
        [](Meeting& m) { m.enhancedNotes = "## Notes"; },
        [](Meeting& m) { m.state = Meeting::State::ready; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Meeting changed = second;
        changes[i](changed);
        EXPECT_FALSE(MeetingMembers::equalBut(first, changed, notes)) << i;
    }
}

}  // namespace
}  // namespace nolt
