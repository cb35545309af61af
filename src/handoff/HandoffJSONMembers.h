// The members of the handoff's JSON records that need more than a JSON type: UUIDs (read in
// either letter case) and byte strings in standard Base64. A member of the wrong form is a
// JSONError of code typeMismatch naming it, as a wrong JSON type would be. The RecordReader
// forms keep the reader's first failure, as its own members do. Any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::HandoffJSON {

// `expected` names the wanted form and must outlive the error: a literal.
std::unexpected<HandoffError> mismatch(std::string_view key, const char* expected);

std::expected<UUID, HandoffError> requiredUUID(const JSONObject& object, std::string_view key);
std::expected<std::optional<UUID>, HandoffError> optionalUUID(const JSONObject& object, std::string_view key);

std::expected<std::vector<std::uint8_t>, HandoffError> requiredBytes(const JSONObject& object, std::string_view key);
std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError> optionalBytes(const JSONObject& object,
                                                                                    std::string_view key);

void requiredUUID(RecordReader& reader, std::string_view key, UUID& field);
void requiredBytes(RecordReader& reader, std::string_view key, std::vector<std::uint8_t>& field);

// The record, or the reader's first failure as a HandoffError.
template <class T>
[[nodiscard]] std::expected<T, HandoffError> finished(RecordReader&& reader, T record) {
    std::expected<T, JSONError> result = std::move(reader).finish(std::move(record));
    if (!result) return handoffFailure(std::move(result.error()));
    return std::move(*result);
}

// The record's bytes once `writer` holds the whole record; a writer failure as a HandoffError.
std::expected<std::string, HandoffError> finished(JSONWriter&& writer);

}  // namespace nolt::HandoffJSON
