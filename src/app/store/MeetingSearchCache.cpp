/*
 * Keeps one prepared document per meeting id behind shared pointers; every change to the map first
 * drops the frozen copy, so the next frozen() builds a new one.
 */
#include "app/store/MeetingSearchCache.h"

#include <unordered_set>

namespace nolt {

// The reference can dangle once a later call replaces or drops this entry, unless a frozen set
// still shares the document.
const MeetingSearchDocument& MeetingSearchCache::document(const Meeting& meeting) {
    auto found = documents_.find(meeting.id);
    if (found == documents_.end()) {
        frozen_.reset();
        found =
            documents_
                .emplace(meeting.id, std::make_shared<const MeetingSearchDocument>(MeetingSearchDocument::of(meeting)))
                .first;
    } else if (!found->second->describes(meeting)) {
        frozen_.reset();
        found->second = std::make_shared<const MeetingSearchDocument>(MeetingSearchDocument::of(meeting));
    }
    return *found->second;
}

std::shared_ptr<const MeetingSearchCache::Documents> MeetingSearchCache::frozen() const {
    // Copies the map's pointers, not the documents.
    if (!frozen_) frozen_ = std::make_shared<const Documents>(documents_);
    return frozen_;
}

bool MeetingSearchCache::holds(const Meeting& meeting) const {
    const auto found = documents_.find(meeting.id);
    return found != documents_.end() && found->second->describes(meeting);
}

void MeetingSearchCache::adopt(const UUID& id, MeetingSearchDocument document) {
    frozen_.reset();
    documents_.insert_or_assign(id, std::make_shared<const MeetingSearchDocument>(std::move(document)));
}

void MeetingSearchCache::retain(const MeetingList& meetings) {
    // Compares counts only: documents of A and B against a list of B and C leave A in place.
    if (documents_.size() <= meetings.size()) return;
    std::unordered_set<UUID> kept;
    for (const Meeting& meeting : meetings) kept.insert(meeting.id);
    // Past that check at least one entry must go, so the frozen set is stale.
    frozen_.reset();
    std::erase_if(documents_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

}  // namespace nolt
