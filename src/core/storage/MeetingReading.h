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
#include "core/storage/TakenRecord.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>

namespace nolt::MeetingReading {

// The system's own services for version 1 documents.
MeetingLegacyServices legacyServices();

// The meeting of a document element, read with legacyServices().
[[nodiscard]] std::expected<Meeting, JSONError> fromJSON(JSONElement element);

// Meeting documents of this size and more are read piecewise: a transcript of some hours.
inline constexpr std::size_t kPiecewiseBytes = std::size_t{8} << 20;

// The meeting of a document's text, as fromJSON reads it from the parsed whole, without the
// whole parsed form: the transcript segments parsed `segmentsAPiece` at a time, then the rest
// of the document, once the text is released. At its height this holds the text, the
// segments read and the rest's text, where the parsed whole would hold the text beside about
// 1.3 bytes of parsed form for each of its bytes. Nothing, with the text left as it was, when
// the text is one this road does not read as the whole would (a version 1 document, whose
// reading needs its segments beside the rest, a text that is not one object, or one without
// the parser's spare room past its end): read it whole then.
[[nodiscard]] std::optional<TakenRecord<Meeting>> piecewise(std::string& text, std::size_t segmentsAPiece = 1024);

}  // namespace nolt::MeetingReading
