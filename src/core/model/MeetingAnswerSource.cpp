/*
 * Converts one source of an answer between JSON and its struct, leaving out of the result any
 * check that the optional fields suit the kind.
 */
#include "core/model/MeetingAnswerSource.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<MeetingAnswerSource, JSONError> MeetingAnswerSource::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Naming the identifier here replaces its default initializer, which would generate a random
    // one only for the required "id" to overwrite it.
    MeetingAnswerSource source{.id = UUID()};
    reader.required("id", source.id);
    reader.required("kind", source.kind);
    reader.required("title", source.title);
    reader.required("excerpt", source.excerpt);
    reader.optional("contentSHA256", source.contentSHA256);
    reader.optional("segmentID", source.segmentID);
    reader.optional("attachmentID", source.attachmentID);
    reader.optional("meetingSeconds", source.meetingSeconds);
    // Reached whatever the reads above met; finish hands back the source or the error, so a partly
    // filled source is not returned as a success.
    return std::move(reader).finish(std::move(source));
}

void MeetingAnswerSource::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "kind", kind);
    encodeMember(writer, "title", title);
    encodeMember(writer, "excerpt", excerpt);
    encodeMember(writer, "contentSHA256", contentSHA256);
    encodeMember(writer, "segmentID", segmentID);
    encodeMember(writer, "attachmentID", attachmentID);
    encodeMember(writer, "meetingSeconds", meetingSeconds);
    writer.endObject();
}

}  // namespace nolt
