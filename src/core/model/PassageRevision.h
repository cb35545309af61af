// One accepted change of a transcript passage's text: the text before, the accepted text
// (trimmed), what produced it ("manual", "manual after <engine>", an engine's name, "reviewed
// meeting term"; stored as given) and when. Kept in Meeting::passageRevisions in the order
// made; never changed once appended. Learned term corrections look among them for the edit
// that produced a passage's current text.
//
// Stored as an object with exactly "id", "segmentID", "previousText", "acceptedText",
// "engine", "changedAt", all required; other keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <string>

namespace nolt {

struct PassageRevision {
    UUID id = UUID::random();
    UUID segmentID;
    std::string previousText;
    std::string acceptedText;
    std::string engine;
    Timestamp changedAt;

    [[nodiscard]] static std::expected<PassageRevision, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const PassageRevision&) const = default;
};

}  // namespace nolt
