/*
 * Converts a question to and from a JSON object. Reading and writing use the same keys, so a
 * renamed key has to change in both.
 */
#include "core/model/MeetingQuestion.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<MeetingQuestion, JSONError> MeetingQuestion::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Explicit blanks replace the member defaults, which would draw a random id and read the clock
    // for values about to be read.
    MeetingQuestion question{.id = UUID(), .askedAt = Timestamp()};
    reader.required("id", question.id);
    reader.required("askedAt", question.askedAt);
    reader.required("question", question.question);
    reader.required("answer", question.answer);
    reader.required("sources", question.sources);
    reader.required("model", question.model);
    reader.optional("inputTokens", question.inputTokens);
    reader.optional("outputTokens", question.outputTokens);
    // No read above is checked on its own; finish decides whether the question or an error is
    // returned.
    return std::move(reader).finish(std::move(question));
}

void MeetingQuestion::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "askedAt", askedAt);
    encodeMember(writer, "question", question);
    encodeMember(writer, "answer", answer);
    encodeMember(writer, "sources", sources);
    encodeMember(writer, "model", model);
    encodeMember(writer, "inputTokens", inputTokens);
    encodeMember(writer, "outputTokens", outputTokens);
    writer.endObject();
}

}  // namespace nolt
