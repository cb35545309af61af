#include "app/store/MeetingSearchCache.h"

#include <unordered_set>

namespace nolt {

MeetingSearchCache::Prepared& MeetingSearchCache::prepared(const Meeting& meeting) {
    auto found = documents_.find(meeting.id);
    if (found == documents_.end()) {
        found = documents_.emplace(meeting.id, Prepared{MeetingSearchDocument::of(meeting), {}, 0}).first;
    } else if (!found->second.document.matches(meeting)) {
        found->second = Prepared{MeetingSearchDocument::of(meeting), {}, 0};
    }
    return found->second;
}

const MeetingSearchDocument& MeetingSearchCache::document(const Meeting& meeting) { return prepared(meeting).document; }

MeetingSearchCache::WithPhrase MeetingSearchCache::document(const Meeting& meeting, std::string_view phrase) {
    if (phraseNumber_ == 0 || phrase != phrase_) {
        // A text holding the longer phrase holds the shorter one it starts with.
        const bool extends = phraseNumber_ != 0 && phrase.starts_with(phrase_);
        extendedNumber_ = extends ? phraseNumber_ : 0;
        phrase_ = std::string(phrase);
        ++phraseNumber_;
    }
    Prepared& entry = prepared(meeting);
    if (entry.holdingPhrase == phraseNumber_) return {entry.document, entry.holding};
    if (extendedNumber_ != 0 && entry.holdingPhrase == extendedNumber_) {
        std::erase_if(entry.holding, [&](std::uint32_t place) {
            return entry.document.lowered(place).find(phrase) == std::string_view::npos;
        });
    } else {
        entry.holding = entry.document.placesHolding(phrase);
    }
    entry.holdingPhrase = phraseNumber_;
    return {entry.document, entry.holding};
}

bool MeetingSearchCache::holds(const Meeting& meeting) const {
    const auto found = documents_.find(meeting.id);
    return found != documents_.end() && found->second.document.matches(meeting);
}

void MeetingSearchCache::adopt(const UUID& id, MeetingSearchDocument document) {
    documents_.insert_or_assign(id, Prepared{std::move(document), {}, 0});
}

void MeetingSearchCache::retain(const MeetingList& meetings) {
    if (documents_.size() <= meetings.size()) return;
    std::unordered_set<UUID> kept;
    for (const Meeting& meeting : meetings) kept.insert(meeting.id);
    std::erase_if(documents_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

}  // namespace nolt
