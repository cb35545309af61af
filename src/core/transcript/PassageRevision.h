// One accepted change of a transcript passage's text, kept in the meeting's `passageRevisions`
// list.
//
// A stand-in until the transcript model gives it its real form in place, with the same
// fromJSON, toJSON and equality. It exposes the fields the meeting's own rules read, both
// required, and keeps every other member verbatim, so that a read and a write lose nothing:
// `segmentID` (the changed passage) and `changedAt` (when the change was accepted).
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>

namespace nolt {

struct PassageRevision {
    UUID segmentID;
    Timestamp changedAt;
    // The members this stand-in does not read, as read.
    UnknownFields verbatimMembers;

    static std::expected<PassageRevision, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const PassageRevision&) const = default;
};

}  // namespace nolt
