// Helpers shared by the core data model tests: decoding a record from JSON text, encoding it
// back, and comparing JSON texts as parsed values.
#pragma once

#include "core/json/JSONDocument.h"
#include "core/json/JSONPrinters.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"

#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <string_view>

namespace nolt::test {

inline JSONDocument parsedDocument(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        ADD_FAILURE() << "cannot parse " << text << ": " << document.error().message();
        return std::move(JSONDocument::parse("null").value());
    }
    return std::move(*document);
}

inline JSONValue jsonValue(std::string_view text) { return parsedDocument(text).root().toValue(); }

template <class Record>
std::expected<Record, JSONError> decoded(std::string_view text) {
    const JSONDocument document = parsedDocument(text);
    return Record::fromJSON(document.root());
}

// The record's compact JSON text; a failed write fails the test.
template <class Record>
std::string encoded(const Record& record) {
    JSONWriter writer;
    record.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) {
        ADD_FAILURE() << "cannot write: " << text.error().message();
        return {};
    }
    return *text;
}

// `text` with every "/" written "\/", as the compact style of library documents writes them.
inline std::string withEscapedSlashes(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '/') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

inline std::string textOf(const JSONValue& value) {
    std::expected<std::string, JSONError> text = JSONWriter::write(value, JSONStyle::compact);
    if (!text) {
        ADD_FAILURE() << "cannot write: " << text.error().message();
        return {};
    }
    return *text;
}

// Decodes `text` as Record and encodes it again; the result as a parsed value.
template <class Record>
JSONValue roundTripped(std::string_view text) {
    std::expected<Record, JSONError> record = decoded<Record>(text);
    if (!record) {
        ADD_FAILURE() << "cannot read " << text << ": " << record.error().message();
        return {};
    }
    return jsonValue(encoded(*record));
}

}  // namespace nolt::test
