// Reads the members of one record's JSON object into its fields with the coding rules of
// RecordCoding.h, keeping the first failure: after it, every later call does nothing and
// `finish` returns it, so a record reader states its keys in order without checking each
// one (the same sticky failures as JSONWriter). A value that is not an object fails at once.
// The lenient members and lists never fail: they serve readers that take what they can of
// documents written by others, leaving out or defaulting whatever is damaged.
//
//     RecordReader reader(element);
//     reader.required("id", segment.id);
//     reader.optional("label", artifact.label);
//     return reader.finish(std::move(segment));
//
// A view over the document being read: use while that document lives, on one thread.
#pragma once

#include "core/json/JSONArray.h"
#include "core/json/JSONCodec.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONMemberTable.h"
#include "core/json/JSONObject.h"
#include "core/json/KnownKeys.h"
#include "core/json/PreservedOptional.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt {

class RecordReader {
public:
    explicit RecordReader(JSONElement element) : element_(element) {
        std::expected<JSONObject, JSONError> object = element.object();
        if (object) {
            members_.emplace(*object);
        } else {
            error_ = std::move(object.error());
        }
    }

    bool failed() const { return error_.has_value(); }
    // The object being read; only while nothing has failed.
    JSONObject object() const { return members_->object(); }

    // A member that must be present and readable (RecordCoding::decodeRequired).
    template <JSONCodable T>
    void required(std::string_view key, T& field) {
        if (!error_) {
            take(RecordCoding::decodeRequired<T>(*members_, key), field);
        }
    }

    // A member that may be absent or null; present, it must be readable.
    template <JSONCodable T>
    void optional(std::string_view key, std::optional<T>& field) {
        if (!error_) {
            take(RecordCoding::decodeOptional<T>(*members_, key), field);
        }
    }

    // A member that leaves `field` as it is when absent or null; present, it must be readable.
    template <JSONCodable T>
    void defaulted(std::string_view key, T& field) {
        if (!error_) {
            std::expected<std::optional<T>, JSONError> value = RecordCoding::decodeOptional<T>(*members_, key);
            if (!value) {
                error_ = std::move(value.error());
            } else if (*value) {
                field = std::move(**value);
            }
        }
    }

    // A member that falls back to `fallback` when absent, null or unreadable; never fails.
    template <JSONCodable T>
    void lenient(std::string_view key, T& field, T fallback) {
        if (!error_) {
            field = RecordCoding::decodeLenient<T>(*members_, key).value_or(std::move(fallback));
        }
    }

    // An optional member that is absent when it is absent, null or unreadable; never fails.
    template <JSONCodable T>
    void lenient(std::string_view key, std::optional<T>& field) {
        if (!error_) {
            field = RecordCoding::decodeLenient<T>(*members_, key);
        }
    }

    // A list read leniently, as readers of documents they do not own need: absent, null or not
    // a list leaves `field` empty, and every element that `read` (JSONElement ->
    // std::expected<T, JSONError> or std::optional<T>) refuses is left out, nothing of it kept.
    // Never fails.
    template <class T, class Read>
    void lenientList(std::string_view key, std::vector<T>& field, Read&& read) {
        if (error_) {
            return;
        }
        field.clear();
        const std::optional<JSONElement> member = members_->find(key);
        if (!member) {
            return;
        }
        const std::expected<JSONArray, JSONError> list = member->array();
        if (!list) {
            return;
        }
        field.reserve(list->size());
        for (const JSONElement element : *list) {
            if (auto value = read(element)) {
                field.push_back(std::move(*value));
            }
        }
    }

    // The same with each element read by its JSONCodec.
    template <JSONCodable T>
    void lenientList(std::string_view key, std::vector<T>& field) {
        lenientList(key, field, [](JSONElement element) { return JSONCodec<T>::read(element); });
    }

    // A member kept raw when it cannot be read (PreservedOptional::decode); never fails.
    template <JSONCodable T>
    void preserved(std::string_view key, PreservedOptional<T>& field) {
        if (!error_) {
            field = PreservedOptional<T>::decode(*members_, key);
        }
    }

    // A lossy list (RecordCoding::decodeLossyArray): absent or null leaves `field` empty; a
    // member that is not a list fails the record.
    template <JSONCodable T>
    void lossy(std::string_view key, std::vector<T>& field, UnreadableRecords& unreadable) {
        if (!error_) {
            std::expected<std::optional<std::vector<T>>, JSONError> list =
                RecordCoding::decodeLossyArray<T>(*members_, key, unreadable);
            if (!list) {
                error_ = std::move(list.error());
            } else {
                field = std::move(*list).value_or(std::vector<T>());
            }
        }
    }

    // The record's unknown keys (RecordCoding::unknownFields); a failure fails the record.
    void unknownFields(const KnownKeys& known, UnknownFields& field) {
        if (!error_) {
            take(RecordCoding::unknownFields(element_, known), field);
        }
    }

    // A member that must be an object, made into a record by `read` (RecordReader& -> Record);
    // the nested reader's failure becomes this one's, placed inside `key`. Nothing on failure.
    template <class Record, class Read>
    std::optional<Record> nested(std::string_view key, Read&& read) {
        if (error_) {
            return std::nullopt;
        }
        const std::optional<JSONElement> member = members_->find(key);
        if (!member || member->isNull()) {
            error_ = JSONError{.code = JSONError::Code::missing, .path = std::string(key)};
            return std::nullopt;
        }
        RecordReader inner(*member);
        Record record = read(inner);
        if (inner.error_) {
            error_ = std::move(*inner.error_).within(key);
            return std::nullopt;
        }
        return record;
    }

    // The first failure, if any.
    const std::optional<JSONError>& error() const { return error_; }

    // Records an error of the caller's own checks; the first error wins.
    void fail(JSONError error) {
        if (!error_) {
            error_ = std::move(error);
        }
    }

    // The record, or the first failure.
    template <class T>
    [[nodiscard]] std::expected<T, JSONError> finish(T record) && {
        if (error_) {
            return std::unexpected(std::move(*error_));
        }
        return record;
    }

private:
    template <class Value, class Field>
    void take(std::expected<Value, JSONError>&& value, Field& field) {
        if (value) {
            field = std::move(*value);
        } else {
            error_ = std::move(value.error());
        }
    }

    JSONElement element_;
    // The object's members, looked up by key for each field.
    std::optional<JSONMemberTable> members_;
    std::optional<JSONError> error_;
};

}  // namespace nolt
