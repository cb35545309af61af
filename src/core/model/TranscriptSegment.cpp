/*
 * Converts a transcript passage between its value and its JSON object. Reading first tries a
 * single-pass decoder for the plain layout and falls back to the general field reader when that
 * declines, so the fallback decides what is an error. Both readers and the writer name the same
 * six keys; a new field has to be added to all three.
 */
#include "core/model/TranscriptSegment.h"

#include "core/json/PlainRecord.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<TranscriptSegment, JSONError> TranscriptSegment::fromJSON(JSONElement element) {
    // An explicit empty id replaces the default member initializer, so no random identifier is
    // generated for a value that reading overwrites.
    TranscriptSegment segment{.id = UUID()};
    // A meeting of hours has thousands of passages.
    if (RecordCoding::readPlainRecord(
            element, {"id", "audioArtifactID", "source", "startSeconds", "endSeconds", "text"}, segment.id,
            segment.audioArtifactID, segment.source, segment.startSeconds, segment.endSeconds, segment.text)) {
        return segment;
    }
    // Reads all six fields again from the element, so nothing here depends on how far the attempt
    // above got.
    RecordReader reader(element);
    reader.required("id", segment.id);
    reader.required("audioArtifactID", segment.audioArtifactID);
    reader.required("source", segment.source);
    reader.required("startSeconds", segment.startSeconds);
    reader.required("endSeconds", segment.endSeconds);
    reader.required("text", segment.text);
    return std::move(reader).finish(std::move(segment));
}

void TranscriptSegment::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "audioArtifactID", audioArtifactID);
    encodeMember(writer, "source", source);
    encodeMember(writer, "startSeconds", startSeconds);
    encodeMember(writer, "endSeconds", endSeconds);
    encodeMember(writer, "text", text);
    writer.endObject();
}

}  // namespace nolt
