#include "app/people/PeopleBrowser.h"

#include <algorithm>

#include "core/model/MeetingList.h"
#include "core/text/TextFolding.h"

namespace nolt::PeopleBrowser {

namespace {

bool personMatches(const ContinuityPerson& person, std::string_view search) {
    return search.empty() || TextFolding::contains(person.name, search) ||
           std::any_of(person.aliases.begin(), person.aliases.end(),
                       [&](const std::string& alias) { return TextFolding::contains(alias, search); });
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

std::string linkedCount(std::size_t count) { return std::to_string(count) + " linked conversations"; }

std::vector<Row> rows(const std::vector<ContinuityPerson>& people, std::string_view search,
                      const std::set<UUID>& visibleMeetingIDs, const Collator& order) {
    std::vector<const ContinuityPerson*> kept;
    for (const ContinuityPerson& person : people) {
        if (personMatches(person, search)) kept.push_back(&person);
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
