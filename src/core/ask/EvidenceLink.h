// A person's confirmation of one statement of a meeting's AI notes by a transcript passage,
// kept in the meeting's `evidenceLinks` list.
//
// A stand-in until the evidence subsystem gives it its real form in place, with the same
// fromJSON, toJSON and equality. It exposes the six fields the meeting's own rules read and
// change, and keeps every other member (the link's identifier among them) verbatim, so that a
// read and a write lose nothing:
// - `claimKey` (text) and `segmentID` (the confirming passage): required;
// - `confirmedAt`: required here (a link stored without it stays in the meeting as a raw
//   element until the real record reads it);
// - `claimText`, `claimKind` (copies of the statement) and `orphanedAt` (since when the link
//   no longer matches the notes): optional, written only when present.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct EvidenceLink {
    std::string claimKey;
    UUID segmentID;
    Timestamp confirmedAt;
    std::optional<std::string> claimText;
    std::optional<std::string> claimKind;
    std::optional<Timestamp> orphanedAt;
    // The members this stand-in does not read, as read.
    UnknownFields verbatimMembers;

    static std::expected<EvidenceLink, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const EvidenceLink&) const = default;
};

}  // namespace nolt
