// One moment at which the person recording asked the others for consent: when, how far into
// the meeting's recording, and what it was. Stored inside the consent record's "markers".
//
// Written as "id" (upper-case text), "createdAt", then "meetingSeconds" and "label" only when
// set; no unknown keys of its own. Reading needs a numeric "createdAt"; a present "id",
// "meetingSeconds" or "label" of the wrong kind makes the whole element unreadable (the record
// keeps it verbatim). A marker without "id" gets one derived from its time, the same on every
// read. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/ModelDefaults.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct ConsentMarker {
    static constexpr std::string_view consentRequestedLabel = ModelDefaults::ConsentMarker::label;

    UUID id;
    Timestamp createdAt;
    // Seconds from the meeting's recording start to `createdAt`; absent without a start.
    std::optional<double> meetingSeconds;
    std::optional<std::string> label;

    ConsentMarker() = default;
    // A marker with a new random id.
    ConsentMarker(Timestamp createdAt, std::optional<double> meetingSeconds,
                  std::optional<std::string> label = std::string(consentRequestedLabel));

    // The id a stored marker without one gets: derived from "consentMarker|" and its time.
    static UUID derivedID(Timestamp createdAt);

    [[nodiscard]] static std::expected<ConsentMarker, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ConsentMarker&) const = default;
};

}  // namespace nolt
