#include "core/json/JSONObject.h"

#include "core/json/SimdjsonHandles.h"

namespace nolt {

namespace dom = simdjson::dom;
using namespace simdjsonHandles;

JSONObject::Iterator::Iterator(JSONHandle position, JSONHandle end) noexcept : JSONSentinelIterator(position, end) {
    load();
}

void JSONObject::Iterator::load() noexcept {
    if (position_ != end_) {
        const dom::key_value_pair member = *unpack<dom::object::iterator>(position_);
        key_ = member.key;
        value_ = pack(member.value);
        kind_ = kindOf(member.value);
    }
}

void JSONObject::Iterator::advance() noexcept {
    position_ = next<dom::object::iterator>(position_);
    load();
}

JSONObject::Iterator JSONObject::begin() const noexcept {
    const dom::object object = unpack<dom::object>(handle_);
    return Iterator(pack(object.begin()), pack(object.end()));
}

std::size_t JSONObject::size() const noexcept {
    return unpack<dom::object>(handle_).size();
}

std::optional<JSONElement> JSONObject::find(std::string_view key) const noexcept {
    // at_key scans in order and stops at the first match: the first of repeated keys wins.
    dom::element member;
    if (unpack<dom::object>(handle_).at_key(key).get(member) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return JSONElement(pack(member), kindOf(member));
}

}  // namespace nolt
