// How the library reads a meeting document: the meeting record's own reading, given the
// services that version 1 documents need from other subsystems (the transcript renderer that
// rebuilds their generated transcript, and the evidence review's statement parser that fills
// their evidence links' statement copies). The record itself takes no such services unless
// handed them, so that the data model depends on none of those subsystems.
// Free functions; any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingLegacyServices.h"

#include <expected>

namespace nolt::MeetingReading {

// The system's own services for version 1 documents.
MeetingLegacyServices legacyServices();

// The meeting of a document element, read with legacyServices().
[[nodiscard]] std::expected<Meeting, JSONError> fromJSON(JSONElement element);

}  // namespace nolt::MeetingReading
