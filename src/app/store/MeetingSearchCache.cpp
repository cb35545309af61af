#include "app/store/MeetingSearchCache.h"

#include <unordered_set>

namespace nolt {

const MeetingSearchDocument& MeetingSearchCache::document(const Meeting& meeting) {
    auto found = documents_.find(meeting.id);
    if (found == documents_.end()) {
        found = documents_.emplace(meeting.id, std::make_shared<const MeetingSearchDocument>(MeetingSearchDocument::of(meeting))).first;
    } else if (!found->second->matches(meeting)) {
        found->second = std::make_shared<const MeetingSearchDocument>(MeetingSearchDocument::of(meeting));
    }
    return *found->second;
}

std::shared_ptr<const MeetingSearchDocument> MeetingSearchCache::shared(const UUID& id) const {
    const auto found = documents_.find(id);
    return found == documents_.end() ? nullptr : found->second;
}

bool MeetingSearchCache::holds(const Meeting& meeting) const {
    const auto found = documents_.find(meeting.id);
    return found != documents_.end() && found->second->matches(meeting);
}

void MeetingSearchCache::adopt(const UUID& id, MeetingSearchDocument document) {
    documents_.insert_or_assign(id, std::make_shared<const MeetingSearchDocument>(std::move(document)));
}

void MeetingSearchCache::retain(const MeetingList& meetings) {
    if (documents_.size() <= meetings.size()) return;
    std::unordered_set<UUID> kept;
    for (const Meeting& meeting : meetings) kept.insert(meeting.id);
    std::erase_if(documents_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

}  // namespace nolt
