/*
 * Converts a capture origin between its struct and a JSON object. Reading and writing name the
 * same six keys, so a key added on one side has to be added on the other, or its value is lost the
 * next time the meeting is saved.
 */
#include "core/model/RecorderCaptureOrigin.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<RecorderCaptureOrigin, JSONError> RecorderCaptureOrigin::fromJSON(JSONElement element) {
    RecordReader reader(element);
    RecorderCaptureOrigin origin;
    reader.required("captureID", origin.captureID);
    reader.required("payloadSHA256", origin.payloadSHA256);
    reader.required("deviceKind", origin.deviceKind);
    reader.required("deviceName", origin.deviceName);
    reader.optional("handoffPath", origin.handoffPath);
    reader.optional("timingEstimated", origin.timingEstimated);
    // The calls above need no check of their own: the reader remembers a failure, and finish
    // returns either that error or the filled origin.
    return std::move(reader).finish(std::move(origin));
}

void RecorderCaptureOrigin::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "captureID", captureID);
    encodeMember(writer, "payloadSHA256", payloadSHA256);
    encodeMember(writer, "deviceKind", deviceKind);
    encodeMember(writer, "deviceName", deviceName);
    encodeMember(writer, "handoffPath", handoffPath);
    encodeMember(writer, "timingEstimated", timingEstimated);
    writer.endObject();
}

}  // namespace nolt
