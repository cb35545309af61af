/*
 * Wraps each meeting in its own shared immutable object and looks meetings up by a linear scan, so
 * a later duplicate of an id is never found.
 */
#include "core/model/MeetingList.h"

namespace nolt {

MeetingList MeetingList::of(std::vector<Meeting> meetings) {
    std::vector<Entry> entries;
    entries.reserve(meetings.size());
    for (Meeting& meeting : meetings) entries.push_back(std::make_shared<const Meeting>(std::move(meeting)));
    return MeetingList(std::move(entries));
}

// Gives entries() something to refer to when the list holds no array.
const std::vector<MeetingList::Entry>& MeetingList::none() {
    static const std::vector<Entry> empty;
    return empty;
}

std::optional<std::size_t> MeetingList::indexOf(const UUID& id) const {
    const std::vector<Entry>& list = entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id == id) return i;
    }
    return std::nullopt;
}

const Meeting* MeetingList::find(const UUID& id) const {
    const std::optional<std::size_t> index = indexOf(id);
    return index ? entries()[*index].get() : nullptr;
}

}  // namespace nolt
