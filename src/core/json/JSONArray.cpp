/*
 * Walks a parsed list by unpacking simdjson iterators from handles, and caches each element with
 * its kind as the iterator arrives there.
 */
#include "core/json/JSONArray.h"

#include "core/json/SimdjsonHandles.h"

namespace nolt {

namespace dom = simdjson::dom;
using namespace simdjsonHandles;

JSONArray::Iterator::Iterator(JSONHandle position, JSONHandle end) noexcept : JSONSentinelIterator(position, end) {
    load();
}

void JSONArray::Iterator::load() noexcept {
    // The end position holds no element, so it must not be dereferenced; an empty list starts
    // there and loads nothing.
    if (position_ != end_) {
        const dom::element element = *unpack<dom::array::iterator>(position_);
        element_ = pack(element);
        kind_ = kindOf(element);
    }
}

void JSONArray::Iterator::advance() noexcept {
    position_ = next<dom::array::iterator>(position_);
    load();
}

JSONArray::Iterator JSONArray::begin() const noexcept {
    const dom::array array = unpack<dom::array>(handle_);
    return Iterator(pack(array.begin()), pack(array.end()));
}

std::size_t JSONArray::size() const noexcept {
    return unpack<dom::array>(handle_).size();
}

}  // namespace nolt
