/*
 * Converts a recording's record, and the clock anchor nested in it, between JSON and memory. Both
 * readers name each member once as required or optional and let finish hand over either the filled
 * value or the error. The writers emit the same keys in a fixed order, so a new field needs a line
 * in the reader and in the writer.
 */
#include "core/model/AudioArtifact.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<AudioArtifact::ClockAnchor, JSONError> AudioArtifact::ClockAnchor::fromJSON(JSONElement element) {
    RecordReader reader(element);
    ClockAnchor anchor;
    reader.required("wallClock", anchor.wallClock);
    // An anchor with only a wall clock time is complete; the uptime then stays empty rather than
    // becoming 0, which would be a real reading.
    reader.optional("hostUptimeSeconds", anchor.hostUptimeSeconds);
    return std::move(reader).finish(std::move(anchor));
}

void AudioArtifact::ClockAnchor::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "wallClock", wallClock);
    encodeMember(writer, "hostUptimeSeconds", hostUptimeSeconds);
    writer.endObject();
}

std::expected<AudioArtifact, JSONError> AudioArtifact::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Built with a nil identifier: the one read replaces it, and a random one would cost a
    // system call for nothing.
    AudioArtifact artifact{.id = UUID()};
    reader.required("id", artifact.id);
    reader.required("source", artifact.source);
    reader.required("relativePath", artifact.relativePath);
    reader.required("segment", artifact.segment);
    reader.optional("recordedAt", artifact.recordedAt);
    // The hash and the byte count are read independently. If either is absent, needsFingerprint()
    // stays true until the recording is removed.
    reader.optional("sha256", artifact.sha256);
    reader.optional("byteCount", artifact.byteCount);
    reader.optional("durationSeconds", artifact.durationSeconds);
    reader.optional("capturedByDeviceID", artifact.capturedByDeviceID);
    reader.optional("clockAnchor", artifact.clockAnchor);
    // Its presence alone marks the recording as removed, whatever the time says.
    reader.optional("removedAt", artifact.removedAt);
    reader.optional("label", artifact.label);
    return std::move(reader).finish(std::move(artifact));
}

void AudioArtifact::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "source", source);
    encodeMember(writer, "relativePath", relativePath);
    // Written even when 0, since reading requires it.
    encodeMember(writer, "segment", segment);
    encodeMember(writer, "recordedAt", recordedAt);
    encodeMember(writer, "sha256", sha256);
    encodeMember(writer, "byteCount", byteCount);
    encodeMember(writer, "durationSeconds", durationSeconds);
    encodeMember(writer, "capturedByDeviceID", capturedByDeviceID);
    encodeMember(writer, "clockAnchor", clockAnchor);
    encodeMember(writer, "removedAt", removedAt);
    encodeMember(writer, "label", label);
    writer.endObject();
}

}  // namespace nolt
