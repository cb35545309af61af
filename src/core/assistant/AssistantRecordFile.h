// Reads one assistant file's bytes (request, result, audit line) as its record: the bytes must
// be a JSON document whose root the record's fromJSON accepts. Header-only; any thread.
#pragma once

#include "core/json/JSONDocument.h"
#include "core/json/JSONError.h"

#include <expected>
#include <string_view>

namespace nolt::AssistantRecordFile {

template <class Record>
[[nodiscard]] std::expected<Record, JSONError> decode(std::string_view bytes) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    return Record::fromJSON(document->root());
}

}  // namespace nolt::AssistantRecordFile
