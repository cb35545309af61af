// One pass over a record's object that holds exactly its required members: each key of `keys`
// once, nothing else, and each value readable by its field's coding (JSONCodec). The record
// readers of the app's most numerous records (a transcript's passages, a people file's links)
// try it first: looking each member up by name, from the first, took a good part of reading
// them. For any other object it gives false, and the record's own RecordReader then reads it
// or refuses it with its errors, so a record reads the same either way.
//
// Only for members the record requires (RecordReader::required): a field set before the pass
// failed is set again by the reader that follows. Keys are compared in the order given first,
// so an object written in that order costs one comparison a member.
// Pure; any thread, while the document lives.
#pragma once

#include "core/json/JSONCodec.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

namespace nolt::RecordCoding {

namespace detail {

template <class Field>
bool readField(JSONElement value, Field& field) {
    std::expected<Field, JSONError> read = JSONCodec<Field>::read(value);
    if (!read) return false;
    field = std::move(*read);
    return true;
}

// Reads `value` into the field numbered `index`.
template <class... Fields, std::size_t... Indices>
bool readFieldAt(std::size_t index, JSONElement value, std::index_sequence<Indices...>, Fields&... fields) {
    bool read = false;
    ((index == Indices && (read = readField(value, fields))), ...);
    return read;
}

}  // namespace detail

template <class... Fields>
[[nodiscard]] bool readPlainRecord(JSONElement element, const std::array<std::string_view, sizeof...(Fields)>& keys,
                                   Fields&... fields) {
    static_assert(sizeof...(Fields) <= 32);
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object || object->size() != keys.size()) return false;
    std::uint32_t seen = 0;
    std::size_t next = 0;
    for (const JSONObject::Member& member : *object) {
        std::size_t index = next;
        for (std::size_t tried = 0; tried < keys.size() && keys[index] != member.key; ++tried) {
            index = (index + 1) % keys.size();
        }
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (keys[index] != member.key || (seen & bit) != 0) return false;
        seen |= bit;
        if (!detail::readFieldAt(index, member.value, std::index_sequence_for<Fields...>(), fields...)) return false;
        next = (index + 1) % keys.size();
    }
    return true;
}

}  // namespace nolt::RecordCoding
