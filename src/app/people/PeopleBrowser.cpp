#include "app/people/PeopleBrowser.h"

#include <algorithm>

#include "app/store/MeetingList.h"
#include "core/text/TextFolding.h"

namespace nolt::PeopleBrowser {

std::vector<Meeting> libraryMeetings(const MeetingList& meetings, const std::set<UUID>& demoMeetingIDs) {
    std::vector<Meeting> shown;
    shown.reserve(meetings.size());
    for (const Meeting& meeting : meetings) {
        if (!demoMeetingIDs.contains(meeting.id)) shown.push_back(meeting);
    }
    return shown;
}

std::string linkedCount(std::size_t count) { return std::to_string(count) + " linked conversations"; }

std::vector<Row> rows(const std::vector<ContinuityPerson>& people, std::string_view search,
                      const std::set<UUID>& visibleMeetingIDs, const Collator& order) {
    std::vector<const ContinuityPerson*> kept;
    for (const ContinuityPerson& person : people) {
        const bool matches = search.empty() || TextFolding::contains(person.name, search) ||
                             std::any_of(person.aliases.begin(), person.aliases.end(),
                                         [&](const std::string& alias) { return TextFolding::contains(alias, search); });
        if (matches) kept.push_back(&person);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const ContinuityPerson* a, const ContinuityPerson* b) { return order(a->name, b->name); });
    std::vector<Row> result;
    result.reserve(kept.size());
    for (const ContinuityPerson* person : kept) {
        std::size_t count = 0;
        for (const UUID& id : person->meetingIDs()) count += visibleMeetingIDs.contains(id) ? 1 : 0;
        result.push_back(Row{.id = person->id, .name = person->name, .caption = linkedCount(count)});
    }
    return result;
}

}  // namespace nolt::PeopleBrowser
