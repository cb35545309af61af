/*
 * Converts the answer to a change request between the in-memory record and compact JSON. encoded()
 * writes the members through a JSONWriter, and fromJSON() reads the same names back through a
 * RecordReader. decode() starts from raw bytes and leaves the parsing to AssistantRecordFile. Both
 * directions take the status words from rawValue(), so a word that is written is also one that
 * reading accepts.
 */
#include "core/assistant/AssistantRequestResult.h"

#include "core/assistant/AssistantDefaults.h"
#include "core/assistant/AssistantRecordFile.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view AssistantRequestResult::rawValue(Status status) {
    return status == Status::applied ? "applied" : "rejected";
}

AssistantRequestResult AssistantRequestResult::make(UUID requestID, Status status, std::optional<std::string> reason,
                                                    std::optional<std::string> summary, Timestamp appliedAt) {
    // New answers take their version from AssistantDefaults, not from the member's own default of
    // 1.
    return AssistantRequestResult{.schemaVersion = AssistantDefaults::AssistantRequestResult::schemaVersion,
                                  .requestID = requestID,
                                  .status = status,
                                  .reason = std::move(reason),
                                  .summary = std::move(summary),
                                  .appliedAt = appliedAt};
}

std::expected<AssistantRequestResult, JSONError> AssistantRequestResult::fromJSON(JSONElement element) {
    AssistantRequestResult result;
    RecordReader reader(element);
    reader.required("schemaVersion", result.schemaVersion);
    reader.required("requestID", result.requestID);
    std::string status;
    reader.required("status", status);
    reader.optional("reason", result.reason);
    reader.optional("summary", result.summary);
    reader.required("appliedAt", result.appliedAt);
    // The status is judged only when the members read so far succeeded. A missing "status" leaves
    // the text empty, and without this test it would go on to be reported as a type mismatch.
    if (!reader.failed()) {
        if (status == rawValue(Status::applied)) {
            result.status = Status::applied;
        } else if (status == rawValue(Status::rejected)) {
            result.status = Status::rejected;
        } else {
            reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "status", .expected = "a status"});
        }
    }
    // result is handed over last, after the status failure above has had its chance to be recorded
    // in the reader.
    return std::move(reader).finish(std::move(result));
}

std::expected<AssistantRequestResult, JSONError> AssistantRequestResult::decode(std::string_view bytes) {
    return AssistantRecordFile::decode<AssistantRequestResult>(bytes);
}

std::expected<std::string, JSONError> AssistantRequestResult::encoded() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    RecordCoding::encodeMember(writer, "requestID", requestID);
    RecordCoding::encodeMember(writer, "status", std::string(rawValue(status)));
    RecordCoding::encodeMember(writer, "reason", reason);
    RecordCoding::encodeMember(writer, "summary", summary);
    RecordCoding::encodeMember(writer, "appliedAt", appliedAt);
    writer.endObject();
    return std::move(writer).finish();
}

}  // namespace nolt
