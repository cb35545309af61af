/*
 * Holds JSON as an owned tree of variants, with conversion from text and back. parse() lets the
 * JSON reader build a document, and from() copies it recursively into values that no longer depend
 * on it; serialized() walks the tree the other way through write(). Lookups and typed reads return
 * null or an empty optional on a mismatch instead of throwing, so callers can probe a message of
 * unknown shape step by step.
 */
#include "core/assistant/MCPValue.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"

#include <cmath>

namespace nolt {

namespace {

void write(JSONWriter& writer, const MCPValue& value) {
    switch (value.kind()) {
        case MCPValue::Kind::boolean: writer.boolean(*value.boolean()); break;
        case MCPValue::Kind::integer: writer.integer(*value.integer()); break;
        case MCPValue::Kind::number: {
            const double number = *value.number();
            // JSON has no notation for NaN or infinity, so such a number is written as 0.
            if (std::isfinite(number)) {
                writer.number(number);
            } else {
                writer.integer(0);
            }
            break;
        }
        case MCPValue::Kind::string: writer.string(*value.string()); break;
        case MCPValue::Kind::array:
            writer.beginArray();
            for (const MCPValue& element : *value.array()) {
                write(writer, element);
            }
            writer.endArray();
            break;
        case MCPValue::Kind::object:
            writer.beginObject();
            for (const auto& [key, member] : *value.object()) {
                writer.key(key);
                write(writer, member);
            }
            writer.endObject();
            break;
        case MCPValue::Kind::null: writer.null(); break;
    }
}

}  // namespace

MCPValue MCPValue::object(std::initializer_list<std::pair<std::string, MCPValue>> members) {
    Object object;
    // A key given twice keeps its last value, unlike from(), which keeps the first.
    for (const auto& [key, value] : members) {
        object.insert_or_assign(key, value);
    }
    return MCPValue(std::move(object));
}

// A null result means no such member or not an object; a member holding JSON null still gives a
// pointer. The pointer refers into this value and must not outlive it.
const MCPValue* MCPValue::operator[](std::string_view key) const {
    const Object* members = object();
    if (!members) {
        return nullptr;
    }
    const auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

std::optional<std::int64_t> MCPValue::integer() const {
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value_)) {
        return *number;
    }
    if (const double* number = std::get_if<double>(&value_)) {
        // Only whole doubles below 1e15 in size convert, well inside the range where a double
        // holds every integer exactly (up to 2^53, about 9e15). 3.0 gives 3; 2.5 and 1e15 give
        // nothing.
        if (std::abs(*number) < 1e15 && *number == std::trunc(*number)) {
            return static_cast<std::int64_t>(*number);
        }
    }
    return std::nullopt;
}

// Integers give nothing here, so validID() in the server can handle them apart from doubles.
std::optional<double> MCPValue::number() const {
    if (const double* number = std::get_if<double>(&value_)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<bool> MCPValue::boolean() const {
    if (const bool* flag = std::get_if<bool>(&value_)) {
        return *flag;
    }
    return std::nullopt;
}

void MCPValue::set(std::string key, MCPValue value) {
    // On a value that is not an object nothing happens, and the caller is not told.
    if (Object* members = object()) {
        members->insert_or_assign(std::move(key), std::move(value));
    }
}

std::expected<MCPValue, MCPValue::ParseError> MCPValue::parse(std::string_view bytes) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    // The reader's error details are dropped; callers learn only that parsing failed.
    if (!document) {
        return std::unexpected(ParseError{});
    }
    return from(document->root());
}

MCPValue MCPValue::from(JSONElement element) {
    switch (element.kind()) {
        case JSONKind::boolean: return MCPValue(*element.boolean());
        case JSONKind::number:
            // The spelling decides the kind: 2 becomes an integer and 2.0 a double, though
            // integer() reads both as 2.
            if (element.isIntegerLiteral()) {
                return MCPValue(*element.int64());
            }
            return MCPValue(*element.number());
        case JSONKind::string: return MCPValue(std::string(*element.string()));
        case JSONKind::array: {
            Array elements;
            const JSONArray list = *element.array();
            for (JSONElement item : list) {
                elements.push_back(from(item));
            }
            return MCPValue(std::move(elements));
        }
        case JSONKind::object: {
            Object members;
            const JSONObject object = *element.object();
            for (const JSONObject::Member& member : object) {
                // The first of repeated keys wins, as every lookup of the reader does.
                members.emplace(std::string(member.key), from(member.value));
            }
            return MCPValue(std::move(members));
        }
        case JSONKind::null: return MCPValue();
    }
    return MCPValue();
}

std::string MCPValue::serialized() const {
    JSONWriter writer(JSONStyle::compactSortedPlainSlashes);
    write(writer, *this);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // A writer failure comes out as the text null, so callers get a string either way.
    return text ? std::move(*text) : std::string("null");
}

}  // namespace nolt
