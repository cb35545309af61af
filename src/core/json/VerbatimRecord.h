// A record held verbatim: every member of its JSON object, kept as read and written back
// unchanged (in key byte order, as JSONValue objects are written). Records that another
// subsystem owns and that their holders only carry (read, compare, write back, touch no field)
// are held this way until their owner gives them their real form, in place and with the same
// interface, so that nothing a document holds is lost on the way through.
//
// Use through CRTP, one distinct type per record:
//     struct PassageIssue : VerbatimRecord<PassageIssue> {};
// Reading fails only when the value is not a JSON object (the holder's lossy list then keeps
// it raw). Two records are equal when their members are equal as JSON values.
// A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/KnownKeys.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <utility>

namespace nolt {

template <class Self>
class VerbatimRecord {
public:
    [[nodiscard]] static std::expected<Self, JSONError> fromJSON(JSONElement element) {
        std::expected<UnknownFields, JSONError> members = RecordCoding::unknownFields(element, KnownKeys::none());
        if (!members) {
            return std::unexpected(std::move(members.error()));
        }
        Self record;
        record.members_ = std::move(*members);
        return record;
    }

    void toJSON(JSONWriter& writer) const {
        writer.beginObject();
        RecordCoding::encodeUnknownFields(writer, members_, KnownKeys::none());
        writer.endObject();
    }

    // The members as read.
    const JSONValue::Object& members() const { return members_; }

    friend bool operator==(const Self& a, const Self& b) { return a.members_ == b.members_; }

private:
    JSONValue::Object members_;
};

}  // namespace nolt
