/*
 * Carries the parts of a stored object that a record does not interpret from reading through to
 * writing: unread members are collected into a map and replayed later, and raw list elements are
 * found by their list's key.
 */
#include "core/json/RecordCoding.h"

namespace nolt::RecordCoding {

[[nodiscard]] std::expected<UnknownFields, JSONError> unknownFields(JSONElement value, const KnownKeys& known) {
    std::expected<JSONObject, JSONError> object = value.object();
    if (!object) {
        return std::unexpected(std::move(object.error()));
    }
    UnknownFields fields;
    for (const JSONObject::Member& member : *object) {
        if (known.contains(member.key)) {
            continue;
        }
        // emplace keeps the first of repeated keys, as lookups do.
        fields.emplace(std::string(member.key), member.value.toValue());
    }
    return fields;
}

void encodeUnknownFields(JSONWriter& writer, const UnknownFields& fields, const KnownKeys& ownKeys) {
    for (const auto& [key, value] : fields) {
        if (ownKeys.contains(key)) {
            continue;
        }
        // The caller has already begun the object; nothing is opened or closed here.
        writer.key(key);
        writer.value(value);
    }
}

// The pointer refers into the map, so it is good only while that entry stays.
const std::vector<JSONValue>* unreadableUnder(const UnreadableRecords& unreadable, std::string_view key) {
    const auto found = unreadable.find(key);
    return found == unreadable.end() ? nullptr : &found->second;
}

}  // namespace nolt::RecordCoding
