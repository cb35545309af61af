#include "core/json/JSONMemberTable.h"

#include <bit>
#include <functional>

namespace nolt {

namespace {

// Below this many members a scan costs less than filling the table; above the other bound the
// object is no record's.
constexpr std::size_t kTabledMembers = 12;
constexpr std::size_t kMostTabledMembers = 4096;

}  // namespace

JSONMemberTable::JSONMemberTable(JSONObject object) : object_(object) {
    const std::size_t members = object.size();
    if (members < kTabledMembers || members > kMostTabledMembers) return;
    slots_.resize(std::bit_ceil(members * 2));
    const std::size_t mask = slots_.size() - 1;
    for (const JSONObject::Member& member : object) {
        for (std::size_t at = std::hash<std::string_view>{}(member.key) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.key.data() == nullptr) {
                slot = Slot{.key = member.key, .value = member.value};
                break;
            }
            // A repeated key: the first one stays, as JSONObject::find gives it.
            if (slot.key == member.key) break;
        }
    }
}

std::optional<JSONElement> JSONMemberTable::find(std::string_view key) const noexcept {
    if (slots_.empty()) return object_.find(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(key)&mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.key.data() == nullptr) return std::nullopt;
        if (slot.key == key) return slot.value;
    }
}

}  // namespace nolt
