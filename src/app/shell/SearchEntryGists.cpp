/*
 * Takes the summary and attendees from the system search entry, so a gist matches what that index
 * is given.
 */
#include "app/shell/SearchEntryGists.h"

#include <utility>

#include "app/shell/SystemSearchIndexer.h"

namespace nolt {

MeetingGists::Gist SearchEntryGists::gist(const Meeting& meeting) const {
    SystemSearchIndexer::Entry entry = SystemSearchIndexer::entry(meeting);
    return {std::move(entry.summary), std::move(entry.attendees)};
}

}  // namespace nolt
