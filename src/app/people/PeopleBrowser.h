// The people browser's lists, derived again on every question: the library's meetings that
// people views show (the demo meetings left out), and the profiles that match the search text,
// in the order a file browser gives names, each with its count of visible linked meetings.
//
// Pure functions; any thread.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/speakers/ContinuityPerson.h"
#include "core/model/MeetingList.h"
#include "core/text/Collator.h"

namespace nolt {

namespace PeopleBrowser {

inline constexpr std::string_view emptyNote = "Start with a client, colleague, or relative you talk with regularly.";
inline constexpr std::string_view noMatches = "No matching people";
inline constexpr std::string_view footer =
    "Profiles and links stay on this computer. They are not included in meeting exports.";
inline constexpr std::string_view emptyTitle = "Keep the thread of a conversation";
inline constexpr std::string_view emptyDescription =
    "Add someone you speak with often, then link their conversations. Keep decisions, follow-ups and questions "
    "ready for next time.";
inline constexpr std::string_view removeTitle = "Remove this person from People?";
inline constexpr std::string_view removeMessage =
    "This removes the local profile and its conversation links. Meeting notes, speaker names and recordings stay in "
    "your library.";

struct Row {
    UUID id;
    std::string name;
    // "<n> linked conversations".
    std::string caption;
    bool operator==(const Row&) const = default;
};

// The store's meetings in its order, without the demo meetings; the store's own shared
// meetings, not copies, so asking on every library change stays cheap at any size.
MeetingList libraryMeetings(const MeetingList& meetings, const std::set<UUID>& demoMeetingIDs);
// The identifiers of those meetings.
std::set<UUID> libraryMeetingIDs(const MeetingList& meetings, const std::set<UUID>& demoMeetingIDs);

// "1 linked conversation", "<n> linked conversations".
std::string linkedCount(std::size_t count);

// Whether any profile's name or alias contains `search`, as rows() matches them: the browser's
// empty state needs no counts.
bool anyMatches(const std::vector<ContinuityPerson>& people, std::string_view search);

// The profiles whose name or an alias contains `search` (as typed; case and accents ignored;
// empty keeps all), sorted by name with `order`, equal names in store order; each counted over
// `visibleMeetingIDs`.
std::vector<Row> rows(const std::vector<ContinuityPerson>& people, std::string_view search,
                      const std::set<UUID>& visibleMeetingIDs, const Collator& order);

}  // namespace PeopleBrowser
}  // namespace nolt
