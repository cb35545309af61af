// The members of the handoff's JSON records that need more than a JSON type: UUIDs (read in
// either letter case), byte strings in standard Base64 and records nested in a record, alone
// or in lists. A member of the wrong form is a JSONError of code typeMismatch naming it, as a
// wrong JSON type would be; a nested record's failure is placed inside its key (and index).
// Every form keeps the reader's first failure, as its own members do. Any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffError.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt::HandoffJSON {

// `expected` names the wanted form and must outlive the error: a literal.
JSONError mismatch(std::string_view key, const char* expected);

void requiredUUID(RecordReader& reader, std::string_view key, UUID& field);
void optionalUUID(RecordReader& reader, std::string_view key, std::optional<UUID>& field);

void requiredBytes(RecordReader& reader, std::string_view key, std::vector<std::uint8_t>& field);
void requiredBytes(RecordReader& reader, std::string_view key, std::string& field);
void optionalBytes(RecordReader& reader, std::string_view key, std::optional<std::vector<std::uint8_t>>& field);
void optionalBytes(RecordReader& reader, std::string_view key, std::optional<std::string>& field);

// A member that may be absent or null; present, it must be an object, made into a record by
// `read` (RecordReader& -> T).
template <class T, class Read>
void optionalRecord(RecordReader& reader, std::string_view key, std::optional<T>& field, Read&& read) {
    if (reader.failed()) return;
    const std::optional<JSONElement> member = reader.object().find(key);
    if (!member || member->isNull()) return;
    if (std::optional<T> record = reader.nested<T>(key, read)) field = std::move(*record);
}

// A member that must be a list of objects, each made into a record by `read`.
template <class T, class Read>
void requiredRecords(RecordReader& reader, std::string_view key, std::vector<T>& field, Read&& read) {
    if (reader.failed()) return;
    const std::optional<JSONElement> member = reader.object().find(key);
    if (!member || member->isNull()) {
        return reader.fail(JSONError{.code = JSONError::Code::missing, .path = std::string(key)});
    }
    std::expected<JSONArray, JSONError> list = member->array();
    if (!list) return reader.fail(std::move(list.error()).within(key));
    std::vector<T> records;
    records.reserve(list->size());
    std::size_t index = 0;
    for (const JSONElement element : *list) {
        RecordReader inner(element);
        T record = read(inner);
        if (const std::optional<JSONError>& error = inner.error()) {
            return reader.fail(JSONError(*error).within(index).within(key));
        }
        records.push_back(std::move(record));
        ++index;
    }
    field = std::move(records);
}

// The same for a list that may be absent or null.
template <class T, class Read>
void optionalRecords(RecordReader& reader, std::string_view key, std::optional<std::vector<T>>& field, Read&& read) {
    if (reader.failed()) return;
    const std::optional<JSONElement> member = reader.object().find(key);
    if (!member || member->isNull()) return;
    std::vector<T> records;
    requiredRecords(reader, key, records, read);
    if (!reader.failed()) field = std::move(records);
}

// The record, or the reader's first failure as a HandoffError.
template <class T>
[[nodiscard]] std::expected<T, HandoffError> finished(RecordReader&& reader, T record) {
    std::expected<T, JSONError> result = std::move(reader).finish(std::move(record));
    if (!result) return handoffFailure(std::move(result.error()));
    return std::move(*result);
}

// The reader's first failure as a HandoffError; only once it has failed.
inline std::unexpected<HandoffError> failure(const RecordReader& reader) { return handoffFailure(*reader.error()); }

// `element` made into a record by `read` (RecordReader& -> T), or the first failure.
template <class Read>
[[nodiscard]] auto decoded(JSONElement element, Read&& read) {
    RecordReader reader(element);
    auto record = read(reader);
    return finished(std::move(reader), std::move(record));
}

// The record's bytes once `writer` holds the whole record; a writer failure as a HandoffError.
std::expected<std::string, HandoffError> finished(JSONWriter&& writer);

}  // namespace nolt::HandoffJSON
