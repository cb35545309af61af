#include "core/model/MeetingList.h"

namespace nolt {

MeetingList MeetingList::of(std::vector<Meeting> meetings) {
    std::vector<Entry> entries;
    entries.reserve(meetings.size());
    for (Meeting& meeting : meetings) entries.push_back(std::make_shared<const Meeting>(std::move(meeting)));
    return MeetingList(std::move(entries));
}

std::optional<std::size_t> MeetingList::indexOf(const UUID& id) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->id == id) return i;
    }
    return std::nullopt;
}

const Meeting* MeetingList::find(const UUID& id) const {
    const std::optional<std::size_t> index = indexOf(id);
    return index ? entries_[*index].get() : nullptr;
}

}  // namespace nolt
