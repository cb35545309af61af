#include "app/store/MeetingSearchCache.h"

#include <unordered_set>

namespace nolt {

const MeetingSearchDocument& MeetingSearchCache::document(const Meeting& meeting) {
    auto found = documents_.find(meeting.id);
    if (found == documents_.end()) {
        found = documents_.emplace(meeting.id, MeetingSearchDocument::of(meeting)).first;
    } else if (!found->second.matches(meeting)) {
        found->second = MeetingSearchDocument::of(meeting);
    }
    return found->second;
}

bool MeetingSearchCache::holds(const Meeting& meeting) const {
    const auto found = documents_.find(meeting.id);
    return found != documents_.end() && found->second.matches(meeting);
}

void MeetingSearchCache::adopt(const UUID& id, MeetingSearchDocument document) {
    documents_.insert_or_assign(id, std::move(document));
}

void MeetingSearchCache::retain(const MeetingList& meetings) {
    if (documents_.size() <= meetings.size()) return;
    std::unordered_set<UUID> kept;
    for (const Meeting& meeting : meetings) kept.insert(meeting.id);
    std::erase_if(documents_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

}  // namespace nolt
