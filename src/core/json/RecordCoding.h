// The coding rules that every stored record follows, so that a document written by a newer
// version survives a read and a write by this one:
//
// - Unknown keys: `unknownFields` collects every key of the object being read that the record
//   does not read itself; `encodeUnknownFields` writes them back first, before the record's
//   own keys. A kept key that equals one of the record's own keys is skipped on writing: the
//   writer streams, so writing it would repeat the key, and readers keep the first of
//   repeated keys. The record's own value therefore always wins.
// - Lossy lists: `decodeLossyArray` reads a list element by element; an element that cannot
//   be read as its record is kept verbatim (a JSONValue) and `encodeLossyArray` writes it back
//   after the readable elements. Its content survives, its position does not.
// - Members: `decodeRequired`, `decodeOptional` and `decodeLenient` read one member of an
//   object (null counts as absent), looked up in the object or in a table of it; `encodeMember` writes one (an absent
//   optional writes nothing). Values go through JSONCodec.h.
//
// Reading order in a record: its own keys (lossy lists filing into one UnreadableRecords map),
// then `unknownFields`. Writing order: `encodeUnknownFields`, then the own keys.
// Pure functions of their arguments: any thread.
#pragma once

#include "core/json/JSONArray.h"
#include "core/json/JSONCodec.h"
#include "core/json/JSONError.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/KnownKeys.h"

#include <concepts>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

// Keys of a record's object that the record does not read, with their values.
using UnknownFields = JSONValue::Object;
// Per list key, the elements of that list that could not be read as its element record, in
// file order.
using UnreadableRecords = std::map<std::string, std::vector<JSONValue>, std::less<>>;

namespace RecordCoding {

// What the member readers below look keys up in: a JSONObject, or a JSONMemberTable of one.
template <class Members>
concept JSONMembers = requires(const Members& members, std::string_view key) {
    { members.find(key) } -> std::same_as<std::optional<JSONElement>>;
};

// Every member of the object `value` whose key is not in `known`, in the reader's order (of
// repeated keys the first). Fails with typeMismatch when `value` is not an object.
[[nodiscard]] std::expected<UnknownFields, JSONError> unknownFields(JSONElement value, const KnownKeys& known);

// Writes each entry as a member of the object being written, except entries whose key is
// among `ownKeys` (the record writes those itself, and its value wins).
void encodeUnknownFields(JSONWriter& writer, const UnknownFields& fields, const KnownKeys& ownKeys);

// --- Single members ---------------------------------------------------------------------------

// A member that must be present: missing (the key in the path) when absent or null, the
// codec's error (within the key) when it cannot be read.
template <JSONCodable T, JSONMembers Members>
[[nodiscard]] std::expected<T, JSONError> decodeRequired(const Members& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::unexpected(JSONError{.code = JSONError::Code::missing, .path = std::string(key)});
    }
    std::expected<T, JSONError> value = JSONCodec<T>::read(*member);
    if (!value) {
        return std::unexpected(std::move(value.error()).within(key));
    }
    return value;
}

// A member that may be absent or null (nothing); present, it must be readable.
template <JSONCodable T, JSONMembers Members>
[[nodiscard]] std::expected<std::optional<T>, JSONError> decodeOptional(const Members& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::optional<T>();
    }
    std::expected<T, JSONError> value = JSONCodec<T>::read(*member);
    if (!value) {
        return std::unexpected(std::move(value.error()).within(key));
    }
    return std::optional<T>(std::move(*value));
}

// A member read without failing: nothing when absent, null or unreadable.
template <JSONCodable T, JSONMembers Members>
std::optional<T> decodeLenient(const Members& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::nullopt;
    }
    std::expected<T, JSONError> value = JSONCodec<T>::read(*member);
    if (!value) {
        return std::nullopt;
    }
    return std::move(*value);
}

template <JSONCodable T>
void encodeMember(JSONWriter& writer, std::string_view key, const T& value) {
    writer.key(key);
    JSONCodec<T>::write(writer, value);
}

// Writes the member only when the value is present.
template <JSONCodable T>
void encodeMember(JSONWriter& writer, std::string_view key, const std::optional<T>& value) {
    if (value) {
        encodeMember(writer, key, *value);
    }
}

// A value stored as the text of one case of a closed list: `lookup` turns the text into the
// case or nothing; a text that names no case is a typeMismatch expecting `expected` ("the name
// of a provider").
template <class T, class Lookup>
[[nodiscard]] std::expected<T, JSONError> decodeNamedValue(JSONElement element, Lookup lookup,
                                                           std::string_view expected) {
    std::expected<std::string_view, JSONError> text = element.string();
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    if (std::optional<T> value = lookup(*text)) {
        return *value;
    }
    return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .expected = expected});
}

// --- Lossy lists --------------------------------------------------------------------------

template <class T>
struct LossyArray {
    std::vector<T> records;             // the readable elements, in file order
    std::vector<JSONValue> unreadable;  // the others, verbatim, in file order
};

// The elements of `list` added to `into`, each as its record or, when it is none, verbatim.
template <JSONCodable T>
void appendLossyElements(const JSONArray& list, LossyArray<T>& into) {
    for (JSONElement element : list) {
        std::expected<T, JSONError> record = JSONCodec<T>::read(element);
        if (record) {
            into.records.push_back(std::move(*record));
        } else {
            // Values of a parsed document always convert.
            into.unreadable.push_back(element.toValue());
        }
    }
}

// The list under `key`, element by element: nothing when the key is absent or null; a
// typeMismatch error (the key in the path) when it holds anything but a list.
template <JSONCodable T, JSONMembers Members>
[[nodiscard]] std::expected<std::optional<LossyArray<T>>, JSONError> readLossyArray(const Members& object,
                                                                                    std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::optional<LossyArray<T>>();
    }
    std::expected<JSONArray, JSONError> list = member->array();
    if (!list) {
        return std::unexpected(std::move(list.error()).within(key));
    }
    LossyArray<T> result;
    result.records.reserve(list->size());
    appendLossyElements(*list, result);
    return std::optional<LossyArray<T>>(std::move(result));
}

// The readable elements of a lossy list, handing its unreadable elements (when there are any)
// to `keep`; shared by the two forms of decodeLossyArray below.
template <JSONCodable T, JSONMembers Members, class Keep>
[[nodiscard]] std::expected<std::optional<std::vector<T>>, JSONError> decodeLossyArrayKeeping(const Members& object,
                                                                                              std::string_view key,
                                                                                              Keep keep) {
    std::expected<std::optional<LossyArray<T>>, JSONError> list = readLossyArray<T>(object, key);
    if (!list) {
        return std::unexpected(std::move(list.error()));
    }
    if (!*list) {
        return std::optional<std::vector<T>>();
    }
    if (!(*list)->unreadable.empty()) {
        keep(std::move((*list)->unreadable));
    }
    return std::optional<std::vector<T>>(std::move((*list)->records));
}

// The readable elements of the list under `key`, or nothing (absent or null). Unreadable
// elements, when there are any, replace the entry under `key` in `unreadable`; otherwise
// `unreadable` is left as it is. Fails as readLossyArray does, leaving `unreadable` alone.
template <JSONCodable T, JSONMembers Members>
[[nodiscard]] std::expected<std::optional<std::vector<T>>, JSONError> decodeLossyArray(const Members& object,
                                                                                       std::string_view key,
                                                                                       UnreadableRecords& unreadable) {
    return decodeLossyArrayKeeping<T>(object, key, [&](std::vector<JSONValue>&& raw) {
        unreadable.insert_or_assign(std::string(key), std::move(raw));
    });
}

// The same for a holder that keeps the unreadable elements of its one lossy list in a plain
// list, replaced when the list read has any.
template <JSONCodable T, JSONMembers Members>
[[nodiscard]] std::expected<std::optional<std::vector<T>>, JSONError> decodeLossyArray(
    const Members& object, std::string_view key, std::vector<JSONValue>& unreadable) {
    return decodeLossyArrayKeeping<T>(object, key, [&](std::vector<JSONValue>&& raw) { unreadable = std::move(raw); });
}

// Writes `key` with a list of the records, in order, followed by the raw elements (none when
// `unreadable` is null). The list is always written, an empty one as [].
template <JSONCodable T>
void encodeLossyArray(JSONWriter& writer, std::string_view key, const std::vector<T>& records,
                      const std::vector<JSONValue>* unreadable) {
    writer.key(key);
    writer.beginArray();
    for (const T& record : records) {
        JSONCodec<T>::write(writer, record);
    }
    if (unreadable) {
        for (const JSONValue& raw : *unreadable) {
            writer.value(raw);
        }
    }
    writer.endArray();
}

// The raw elements kept under `key`, or null.
const std::vector<JSONValue>* unreadableUnder(const UnreadableRecords& unreadable, std::string_view key);

template <JSONCodable T>
void encodeLossyArray(JSONWriter& writer, std::string_view key, const std::vector<T>& records,
                      const UnreadableRecords& unreadable) {
    encodeLossyArray(writer, key, records, unreadableUnder(unreadable, key));
}

// Whether a lossy list has anything to write: readable elements or raw ones kept under `key`.
template <class T>
bool hasLossyContent(const std::vector<T>& records, const UnreadableRecords& unreadable, std::string_view key) {
    if (!records.empty()) {
        return true;
    }
    const std::vector<JSONValue>* raw = unreadableUnder(unreadable, key);
    return raw && !raw->empty();
}

}  // namespace RecordCoding
}  // namespace nolt
