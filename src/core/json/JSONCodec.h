// How one C++ type is read from a JSON value and written to a JSONWriter, so that the record
// coding helpers (RecordCoding.h) can read and write members, lists and maps of any stored
// type the same way. Provided for texts, truth values, doubles, 64-bit integers, UUID (its
// upper-case text), Timestamp (a JSON number of seconds since 2001), JSONValue (verbatim),
// lists, text-keyed and identifier-keyed maps of these (strict: one element that cannot be read
// fails the whole), and every record type with `static fromJSON(JSONElement)` and `toJSON(JSONWriter&)`.
//
// Reading is strict: a value of another kind is a typeMismatch error, a whole number refuses
// fractions and overflow (JSONElement::int64). Errors of list elements and map members carry
// their position in the path. Stateless: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

template <class T>
struct JSONCodec;

// A stored record: reads itself from one JSON value and writes itself as one value.
template <class T>
concept JSONRecord = requires(JSONElement element, JSONWriter& writer, const T& record) {
    { T::fromJSON(element) } -> std::same_as<std::expected<T, JSONError>>;
    { record.toJSON(writer) } -> std::same_as<void>;
};

// Types JSONCodec knows.
template <class T>
concept JSONCodable = requires(JSONElement element, JSONWriter& writer, const T& value) {
    { JSONCodec<T>::read(element) } -> std::same_as<std::expected<T, JSONError>>;
    JSONCodec<T>::write(writer, value);
};

template <JSONRecord T>
struct JSONCodec<T> {
    [[nodiscard]] static std::expected<T, JSONError> read(JSONElement element) { return T::fromJSON(element); }
    static void write(JSONWriter& writer, const T& record) { record.toJSON(writer); }
};

template <>
struct JSONCodec<std::string> {
    [[nodiscard]] static std::expected<std::string, JSONError> read(JSONElement element) {
        std::expected<std::string_view, JSONError> text = element.string();
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return std::string(*text);
    }
    static void write(JSONWriter& writer, const std::string& text) { writer.string(text); }
};

template <>
struct JSONCodec<bool> {
    [[nodiscard]] static std::expected<bool, JSONError> read(JSONElement element) { return element.boolean(); }
    static void write(JSONWriter& writer, bool flag) { writer.boolean(flag); }
};

template <>
struct JSONCodec<double> {
    [[nodiscard]] static std::expected<double, JSONError> read(JSONElement element) { return element.number(); }
    static void write(JSONWriter& writer, double number) { writer.number(number); }
};

template <>
struct JSONCodec<std::int64_t> {
    [[nodiscard]] static std::expected<std::int64_t, JSONError> read(JSONElement element) { return element.int64(); }
    static void write(JSONWriter& writer, std::int64_t number) { writer.integer(number); }
};

// An identifier: a text that UUID::parse accepts (either letter case); written upper-case.
template <>
struct JSONCodec<UUID> {
    [[nodiscard]] static std::expected<UUID, JSONError> read(JSONElement element);
    static void write(JSONWriter& writer, const UUID& id) { writer.identifier(id); }
};

// A date: a JSON number of seconds since 2001-01-01 00:00:00 UTC, kept bit for bit.
template <>
struct JSONCodec<Timestamp> {
    [[nodiscard]] static std::expected<Timestamp, JSONError> read(JSONElement element) {
        std::expected<double, JSONError> seconds = element.number();
        if (!seconds) {
            return std::unexpected(std::move(seconds.error()));
        }
        return Timestamp(*seconds);
    }
    static void write(JSONWriter& writer, Timestamp time) { writer.number(time.secondsSinceReferenceDate()); }
};

template <>
struct JSONCodec<JSONValue> {
    [[nodiscard]] static std::expected<JSONValue, JSONError> read(JSONElement element) { return element.toValue(); }
    static void write(JSONWriter& writer, const JSONValue& value) { writer.value(value); }
};

template <JSONCodable T>
struct JSONCodec<std::vector<T>> {
    [[nodiscard]] static std::expected<std::vector<T>, JSONError> read(JSONElement element) {
        std::expected<JSONArray, JSONError> list = element.array();
        if (!list) {
            return std::unexpected(std::move(list.error()));
        }
        std::vector<T> values;
        values.reserve(list->size());
        std::size_t index = 0;
        for (JSONElement child : *list) {
            std::expected<T, JSONError> value = JSONCodec<T>::read(child);
            if (!value) {
                return std::unexpected(std::move(value.error()).within(index));
            }
            values.push_back(std::move(*value));
            ++index;
        }
        return values;
    }
    static void write(JSONWriter& writer, const std::vector<T>& values) {
        writer.beginArray();
        for (const T& value : values) {
            JSONCodec<T>::write(writer, value);
        }
        writer.endArray();
    }
};

// A JSON object whose members all hold values of T, its member names read and written by
// `Keys` (a static `read(std::string_view) -> std::optional<key_type>`, nothing for a name
// that is no key, and `write(JSONWriter&, const key_type&)`); of repeated keys the first is kept.
template <class Map, class Keys>
struct JSONMapCodec {
    using T = typename Map::mapped_type;

    [[nodiscard]] static std::expected<Map, JSONError> read(JSONElement element) {
        std::expected<JSONObject, JSONError> object = element.object();
        if (!object) {
            return std::unexpected(std::move(object.error()));
        }
        Map values;
        for (const JSONObject::Member& member : *object) {
            std::optional<typename Map::key_type> key = Keys::read(member.key);
            if (!key) {
                return std::unexpected(
                    JSONError{.code = JSONError::Code::typeMismatch, .expected = std::string(Keys::expected)}.within(
                        member.key));
            }
            std::expected<T, JSONError> value = JSONCodec<T>::read(member.value);
            if (!value) {
                return std::unexpected(std::move(value.error()).within(member.key));
            }
            // Written in key order, so each is usually the last so far.
            values.emplace_hint(values.end(), std::move(*key), std::move(*value));
        }
        return values;
    }
    static void write(JSONWriter& writer, const Map& values) {
        writer.beginObject();
        for (const auto& [key, value] : values) {
            Keys::write(writer, key);
            JSONCodec<T>::write(writer, value);
        }
        writer.endObject();
    }
};

// Member names kept as they are.
struct JSONTextKeys {
    static constexpr std::string_view expected = "a text";
    static std::optional<std::string> read(std::string_view name) { return std::string(name); }
    static void write(JSONWriter& writer, const std::string& key) { writer.key(key); }
};

// Identifiers as their canonical upper-case texts. Only that text is read: a name in lower case
// would be a second member for the same identifier.
struct JSONIdentifierKeys {
    static constexpr std::string_view expected = "an identifier in upper case";
    static std::optional<UUID> read(std::string_view name) { return UUID::parseCanonical(name); }
    static void write(JSONWriter& writer, const UUID& key) { writer.key(key); }
};

template <JSONCodable T>
struct JSONCodec<std::map<std::string, T, std::less<>>>
    : JSONMapCodec<std::map<std::string, T, std::less<>>, JSONTextKeys> {};

template <JSONCodable T>
struct JSONCodec<std::map<UUID, T>> : JSONMapCodec<std::map<UUID, T>, JSONIdentifierKeys> {};

}  // namespace nolt
