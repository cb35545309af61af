// The byte-level steps shared by the storage documents: a record written as a whole JSON text
// in a given style, a record read from a whole text (meetings with the library's services), the version test that keeps
// documents of newer versions from being replaced, and the size bound of every document read whole. Pure functions: any
// thread.
#pragma once

#include "core/json/JSONDocument.h"
#include "core/json/JSONError.h"
#include "core/json/JSONStyle.h"
#include "core/json/JSONWriter.h"
#include "core/storage/MeetingReading.h"
#include "core/storage/StorageError.h"
#include "core/storage/TakenRecord.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace nolt::DocumentCoding {

// Far beyond any document the library writes; a larger file is read as unreadable.
inline constexpr std::uint64_t maximumDocumentBytes = 256ull * 1024 * 1024;

// The record's JSON text; an encoding failure as a StorageError.
template <class Record>
[[nodiscard]] std::expected<std::string, StorageError> encoded(const Record& record,
                                                               JSONStyle style = JSONStyle::compact) {
    JSONWriter writer(style);
    record.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) {
        return std::unexpected(StorageError::encoding(std::move(text.error())));
    }
    return std::move(*text);
}

// The record read from a whole JSON text by `read` (JSONElement -> std::expected<Record, ...>);
// nothing when the text is not JSON or the record refuses it.
template <class Record, class Read>
std::optional<Record> decoded(std::string_view bytes, Read&& read) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document) {
        return std::nullopt;
    }
    auto record = read(document->root());
    if (!record) {
        return std::nullopt;
    }
    return std::optional<Record>(std::move(*record));
}

// How the library reads a record from its element: the record's own fromJSON, except that
// meetings are read with the library's services for version 1 documents (MeetingReading.h).
template <class Record>
[[nodiscard]] std::expected<Record, JSONError> fromJSON(JSONElement element) {
    if constexpr (std::is_same_v<Record, Meeting>) {
        return MeetingReading::fromJSON(element);
    } else {
        return Record::fromJSON(element);
    }
}

template <class Record>
std::optional<Record> decoded(std::string_view bytes) {
    return decoded<Record>(bytes, [](JSONElement element) { return fromJSON<Record>(element); });
}

// Whether the text is a JSON object whose "schemaVersion" is a whole number above the version
// this build writes: a document of a newer version, which this one must not replace.
bool isNewerVersion(std::string_view bytes);
bool isNewerVersion(const JSONDocument& document);

// As decoded, taking the text: it is released once parsed (JSONDocument::parseTaking), so that
// a large document is never held as text beside its parsed form and its record.
// The newer-version test is isNewerVersion's.
template <class Record, class Read>
TakenRecord<Record> decodedTaking(std::string bytes, Read&& read) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parseTaking(std::move(bytes));
    if (!document) {
        return {};
    }
    auto record = read(document->root());
    if (!record) {
        return {.newerVersion = isNewerVersion(*document)};
    }
    return {.record = std::optional<Record>(std::move(*record))};
}

// The same, read as the library reads the record: a large meeting document piecewise
// (MeetingReading::piecewise), so that its whole parsed form is never held.
template <class Record>
TakenRecord<Record> decodedTaking(std::string bytes) {
    if constexpr (std::is_same_v<Record, Meeting>) {
        if (bytes.size() >= MeetingReading::kPiecewiseBytes) {
            if (std::optional<TakenRecord<Meeting>> taken = MeetingReading::piecewise(bytes)) {
                return std::move(*taken);
            }
        }
    }
    return decodedTaking<Record>(std::move(bytes), [](JSONElement element) { return fromJSON<Record>(element); });
}

}  // namespace nolt::DocumentCoding
