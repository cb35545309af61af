// The part of a meeting that belongs to this machine alone: whether it is recording or
// processing the meeting here, and the error of its last failed step. Kept apart from the
// synced meeting document as "local/meeting-state/<ID>.json" and applied over the meeting's
// own `state` and `error` when the library is loaded.
//
// JSON: {"schemaVersion":2,"state":"<text>"[,"error":"<text>"]}, in that order. On reading,
// "schemaVersion" is ignored; a missing or null "state", or a text naming no state, reads as
// draft; a "state" or "error" of another JSON kind fails the whole record. Other keys are
// dropped. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct MeetingLocalState {
    Meeting::State state = Meeting::State::draft;
    std::optional<std::string> error;

    [[nodiscard]] static std::expected<MeetingLocalState, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingLocalState&) const = default;
};

}  // namespace nolt
