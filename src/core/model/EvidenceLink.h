// A person's confirmation of one statement of a meeting's AI notes by a transcript passage,
// kept in the meeting's `evidenceLinks` list and tied to the statement by its stable key.
// `orphanedAt` is set while the link no longer matches the notes or its passage.
//
// Stored with "claimKey" and "segmentID" required; "confirmedAt" (missing: the time of
// reading), "claimText", "claimKind", "orphanedAt" and "id" optional. A link read without "id"
// gets one derived from "evidenceLink|<claim key>|<passage id>|<confirmedAt>", so the same
// file gives the same identifier as long as it carries "confirmedAt". Unlike most records a
// link keeps no unknown keys: the seven fields are all it writes.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct EvidenceLink {
    UUID id;
    std::string claimKey;
    UUID segmentID;
    Timestamp confirmedAt;
    std::optional<std::string> claimText;
    std::optional<std::string> claimKind;  // "decision", "action" or "note"
    std::optional<Timestamp> orphanedAt;
    // Who asked, when an assistant filed the confirmation: such a link is never a person's check.
    std::optional<std::string> confirmedByAssistant;

    // A new link with a random identifier, not orphaned.
    static EvidenceLink make(std::string claimKey, UUID segmentID, Timestamp confirmedAt,
                             std::optional<std::string> claimText = std::nullopt,
                             std::optional<std::string> claimKind = std::nullopt);

    // Reads with the system clock's time for a missing "confirmedAt".
    [[nodiscard]] static std::expected<EvidenceLink, JSONError> fromJSON(JSONElement element);
    [[nodiscard]] static std::expected<EvidenceLink, JSONError> fromJSON(JSONElement element, Timestamp readAt);
    void toJSON(JSONWriter& writer) const;

    // The identifier of a link stored without one.
    static UUID derivedID(std::string_view claimKey, const UUID& segmentID, Timestamp confirmedAt);

    bool operator==(const EvidenceLink&) const = default;
};

}  // namespace nolt
