/*
 * Filters, orders and counts people without keeping anything between calls. rows() gathers the
 * matching profiles as pointers, sorts them by name, counts their visible meetings in one pass
 * over all links and then builds the rows by position. Demo meetings drop out of the counts only
 * through the set of visible identifiers passed in, which libraryMeetingIDs() can supply.
 */
#include "app/people/PeopleBrowser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "core/model/MeetingList.h"
#include "core/text/CountText.h"
#include "core/text/TextFolding.h"

namespace nolt::PeopleBrowser {

namespace {

bool personMatches(const ContinuityPerson& person, std::string_view search) {
    return search.empty() || TextFolding::contains(person.name, search) ||
           std::any_of(person.aliases.begin(), person.aliases.end(),
                       [&](const std::string& alias) { return TextFolding::contains(alias, search); });
}

// An identifier as two integers that order as its bytes do, compared without a call.
std::pair<std::uint64_t, std::uint64_t> orderKey(const UUID& id) {
    std::array<std::uint64_t, 2> halves;
    std::memcpy(halves.data(), id.bytes().data(), sizeof(halves));
    // The first byte must weigh most for integers to order as bytes do. Eight bytes 00 00 00 00 00
    // 00 00 01 load on a little-endian machine as 1 shifted left by 56, and the swap makes them 1.
    if constexpr (std::endian::native == std::endian::little) {
        halves = {std::byteswap(halves[0]), std::byteswap(halves[1])};
    }
    return {halves[0], halves[1]};
}

// For each kept profile, by its index in `kept`, how many of its distinct linked meetings are
// visible. The links of every profile are sorted once and walked beside the visible set, which
// is already in order: no search of the set per link and no set per profile.
std::vector<std::size_t> visibleCounts(const std::vector<const ContinuityPerson*>& kept,
                                       const std::set<UUID>& visible) {
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::size_t>> links;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        for (const ContinuityPerson::Conversation& link : kept[index]->conversations) {
            const auto [high, low] = orderKey(link.meetingID);
            links.emplace_back(high, low, index);
        }
    }
    // Both later steps need this order: unique() drops only neighbouring duplicates, and the walk
    // below moves forward only.
    std::sort(links.begin(), links.end());
    // A profile linking one meeting twice counts it once.
    links.erase(std::unique(links.begin(), links.end()), links.end());
    std::vector<std::size_t> counts(kept.size(), 0);
    auto shown = visible.begin();
    std::pair<std::uint64_t, std::uint64_t> shownKey;
    if (shown != visible.end()) shownKey = orderKey(*shown);
    for (const auto& [high, low, index] : links) {
        const std::pair<std::uint64_t, std::uint64_t> linkKey{high, low};
        // Stops at the first visible meeting not below the link and stays there, so several
        // profiles can count the same one. With meetings 2 and 5 visible and links (2, A), (2, B),
        // (3, A), (5, B), A gets 1 and B gets 2. This needs UUID's own order in the set to match
        // orderKey's.
        while (shown != visible.end() && shownKey < linkKey) {
            if (++shown != visible.end()) shownKey = orderKey(*shown);
        }
        // The remaining links are no smaller than this one, so none of them can match either.
        if (shown == visible.end()) break;
        if (shownKey == linkKey) ++counts[index];
    }
    return counts;
}

}  // namespace

MeetingList libraryMeetings(const MeetingList& meetings, const std::set<UUID>& demoMeetingIDs) {
    std::vector<MeetingList::Entry> shown;
    shown.reserve(meetings.size());
    for (const MeetingList::Entry& meeting : meetings.entries()) {
        if (!demoMeetingIDs.contains(meeting->id)) shown.push_back(meeting);
    }
    return MeetingList(std::move(shown));
}

std::set<UUID> libraryMeetingIDs(const MeetingList& meetings, const std::set<UUID>& demoMeetingIDs) {
    std::set<UUID> ids;
    for (const Meeting& meeting : meetings) {
        if (!demoMeetingIDs.contains(meeting.id)) ids.insert(meeting.id);
    }
    return ids;
}

bool anyMatches(const std::vector<ContinuityPerson>& people, std::string_view search) {
    return std::any_of(people.begin(), people.end(),
                       [&](const ContinuityPerson& person) { return personMatches(person, search); });
}

std::string linkedCount(std::size_t count) { return CountText::counted(count, "linked conversation"); }

std::vector<Row> rows(const std::vector<ContinuityPerson>& people, std::string_view search,
                      const std::set<UUID>& visibleMeetingIDs, const Collator& order) {
    // Pointers into `people`, which must stay unchanged until the rows are built; sorting them
    // moves no profile.
    std::vector<const ContinuityPerson*> kept;
    for (const ContinuityPerson& person : people) {
        if (personMatches(person, search)) kept.push_back(&person);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const ContinuityPerson* a, const ContinuityPerson* b) { return order(a->name, b->name); });
    // Counted after the sort, because counts are matched to profiles by position in `kept`;
    // sorting later would give a profile another one's count. A profile without visible links
    // still gets a row, with a count of 0.
    const std::vector<std::size_t> counts = visibleCounts(kept, visibleMeetingIDs);
    std::vector<Row> result;
    result.reserve(kept.size());
    for (std::size_t index = 0; index < kept.size(); ++index) {
        result.push_back(Row{.id = kept[index]->id, .name = kept[index]->name, .caption = linkedCount(counts[index])});
    }
    return result;
}

}  // namespace nolt::PeopleBrowser
