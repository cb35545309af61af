/*
 * Copies a transcript passage into a chapter's record and maps that record to and from JSON. The
 * constructor takes the segment's values and keeps no link to the segment, so later edits there
 * leave the record as it was. fromJSON and toJSON share one key list, which decides what counts as
 * unknown.
 */
#include "core/model/StoryChapterSource.h"

#include "core/json/RecordReader.h"
#include "core/model/TranscriptSegment.h"

#include <algorithm>
#include <cmath>

namespace nolt {

namespace {

// A new member needs its key here as well; otherwise fromJSON would also keep it among the unknown
// fields, and it could be written twice.
const KnownKeys& chapterSourceKeys() {
    static const KnownKeys keys{"segmentID", "audioArtifactID", "startSeconds", "endSeconds", "text", "audioSHA256"};
    return keys;
}

}  // namespace

StoryChapterSource::StoryChapterSource(const TranscriptSegment& segment, std::string audioSHA256)
    : segmentID(segment.id), audioArtifactID(segment.audioArtifactID), startSeconds(segment.startSeconds),
      endSeconds(segment.endSeconds), text(segment.text), audioSHA256(std::move(audioSHA256)) {}

std::expected<StoryChapterSource, JSONError> StoryChapterSource::fromJSON(JSONElement element) {
    StoryChapterSource source;
    RecordReader reader(element);
    reader.required("segmentID", source.segmentID);
    reader.required("audioArtifactID", source.audioArtifactID);
    reader.required("startSeconds", source.startSeconds);
    reader.required("endSeconds", source.endSeconds);
    reader.required("text", source.text);
    // The key is required even while the hash is not yet known: an empty text reads, a missing key
    // fails.
    reader.required("audioSHA256", source.audioSHA256);
    reader.unknownFields(chapterSourceKeys(), source.unknownFields);
    return std::move(reader).finish(std::move(source));
}

void StoryChapterSource::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, chapterSourceKeys());
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "audioArtifactID", audioArtifactID);
    RecordCoding::encodeMember(writer, "startSeconds", startSeconds);
    RecordCoding::encodeMember(writer, "endSeconds", endSeconds);
    RecordCoding::encodeMember(writer, "text", text);
    RecordCoding::encodeMember(writer, "audioSHA256", audioSHA256);
    writer.endObject();
}

}  // namespace nolt
