/*
 * Reads and writes an audio moment as a JSON object through one shared key list. The list tells
 * the reader which keys are extra and the writer which keys belong to the record.
 */
#include "core/model/AttachmentAudioMoment.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

const KnownKeys& audioMomentKeys() {
    static const KnownKeys keys{"audioArtifactID", "seconds"};
    return keys;
}

}  // namespace

std::expected<AttachmentAudioMoment, JSONError> AttachmentAudioMoment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AttachmentAudioMoment moment;
    reader.required("audioArtifactID", moment.audioArtifactID);
    reader.required("seconds", moment.seconds);
    reader.unknownFields(audioMomentKeys(), moment.unknownFields);
    return std::move(reader).finish(std::move(moment));
}

void AttachmentAudioMoment::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // Goes before the two own members; the order decides which value stands if a key repeats.
    RecordCoding::encodeUnknownFields(writer, unknownFields, audioMomentKeys());
    RecordCoding::encodeMember(writer, "audioArtifactID", audioArtifactID);
    RecordCoding::encodeMember(writer, "seconds", seconds);
    writer.endObject();
}

}  // namespace nolt
