// The shape shared by the stand-ins of the two term records, MeetingTermCorrection and
// MeetingTermNote, until the transcript model gives them their real form: the `canonical`
// spelling (required text), the one field the meeting's own rules read, and every other member
// kept verbatim, so that a read and a write lose nothing. Use through CRTP. A plain value:
// any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/KnownKeys.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

#include <expected>
#include <string>

namespace nolt {

template <class Self>
struct CanonicalTermRecord {
    // The correct spelling of the term.
    std::string canonical;
    // The members this stand-in does not read, as read.
    UnknownFields verbatimMembers;

    static std::expected<Self, JSONError> fromJSON(JSONElement element) {
        RecordReader reader(element);
        Self record;
        reader.required("canonical", record.canonical);
        reader.unknownFields(readKeys(), record.verbatimMembers);
        return std::move(reader).finish(std::move(record));
    }

    void toJSON(JSONWriter& writer) const {
        writer.beginObject();
        RecordCoding::encodeUnknownFields(writer, verbatimMembers, readKeys());
        RecordCoding::encodeMember(writer, "canonical", canonical);
        writer.endObject();
    }

    friend bool operator==(const Self& a, const Self& b) {
        return a.canonical == b.canonical && a.verbatimMembers == b.verbatimMembers;
    }

private:
    static const KnownKeys& readKeys() {
        static const KnownKeys keys{"canonical"};
        return keys;
    }
};

}  // namespace nolt
