// The JSON form of requests: {"id", "op"} and, for load and generate, the body under a member
// named like the op.
#include "core/json/RecordReader.h"
#include "llmprotocol/JSONMembers.h"
#include "llmprotocol/LLMMessageCoding.h"

namespace nolt::LLMMessageCoding {

namespace {

using JSONMembers::member;

// The largest uint32_t, 2^32 - 1. The seed travels as an int64_t, so readGenerate has to check the
// range itself.
constexpr int64_t kLargestSeed = 4'294'967'295;

void writeBody(JSONWriter& writer, const LLMLoadRequest& load) {
    writer.key("load");
    writer.beginObject();
    member(writer, "modelPath", load.modelPath);
    member(writer, "contextTokens", load.contextTokens);
    member(writer, "gpuLayers", load.gpuLayers);
    member(writer, "captureActive", load.captureActive);
    member(writer, "expectedResidentBytes", load.expectedResidentBytes);
    writer.endObject();
}

void writeBody(JSONWriter& writer, const LLMGenerateRequest& generate) {
    writer.key("generate");
    writer.beginObject();
    member(writer, "system", generate.system);
    member(writer, "user", generate.user);
    member(writer, "maxTokens", generate.maxTokens);
    // Written by hand, as member has no overload for lists. An empty list still goes out as [],
    // because readGenerate requires the member.
    writer.key("stop");
    writer.beginArray();
    for (const std::string& stop : generate.stop) {
        writer.string(stop);
    }
    writer.endArray();
    member(writer, "temperature", generate.temperature);
    // The cast chooses the integer overload; a bare uint32_t would convert equally well to int64_t
    // and double, and the call would be ambiguous.
    member(writer, "seed", static_cast<int64_t>(generate.seed));
    writer.endObject();
}

// Health, cancel, unload and shutdown have no body.
template <typename Empty>
void writeBody(JSONWriter&, const Empty&) {}

// May return a partly filled record; the failure stays with the reader, and readRequest checks it
// before returning.
LLMLoadRequest readLoad(RecordReader& reader) {
    LLMLoadRequest load;
    reader.required("modelPath", load.modelPath);
    reader.required("contextTokens", load.contextTokens);
    reader.required("gpuLayers", load.gpuLayers);
    reader.required("captureActive", load.captureActive);
    reader.optional("expectedResidentBytes", load.expectedResidentBytes);
    return load;
}

LLMGenerateRequest readGenerate(RecordReader& reader) {
    LLMGenerateRequest generate;
    reader.required("system", generate.system);
    reader.required("user", generate.user);
    reader.required("maxTokens", generate.maxTokens);
    reader.required("stop", generate.stop);
    reader.required("temperature", generate.temperature);
    int64_t seed = 0;
    reader.required("seed", seed);
    // The range is checked only when nothing failed before, so an earlier error is not replaced.
    // Without the check the cast below would wrap: 4294967296 would become 0 and -1 would become
    // 4294967295.
    if (!reader.failed() && (seed < 0 || seed > kLargestSeed)) {
        reader.fail(JSONError{.code = JSONError::Code::outOfRange, .path = "seed"});
    }
    generate.seed = static_cast<uint32_t>(seed);
    return generate;
}

}  // namespace

// Shared with the event coding and the line codec. The path is kept as its own member beside the
// full text.
LLMCodingError codingError(const JSONError& error) { return LLMCodingError{error.path, error.message()}; }

void write(JSONWriter& writer, const LLMRequest& request) {
    writer.beginObject();
    member(writer, "id", request.id);
    member(writer, "op", request.body.op());
    // Load and generate pick their own writeBody; the other cases fall to the empty template, so
    // their object holds just id and op.
    std::visit([&](const auto& body) { writeBody(writer, body); }, request.body.value);
    writer.endObject();
}

[[nodiscard]] std::expected<LLMRequest, LLMCodingError> readRequest(JSONElement element) {
    RecordReader reader(element);
    LLMRequest request;
    std::string op;
    reader.required("id", request.id);
    reader.required("op", op);
    // Stop here so that a missing op is not reported as an unknown one with an empty name.
    if (reader.error()) {
        return std::unexpected(codingError(*reader.error()));
    }

    if (op == "load") {
        // If the nested read fails, the body stays at the variant's first case, a default load
        // request. The error check after the branches keeps it from being returned.
        if (auto load = reader.nested<LLMLoadRequest>("load", readLoad)) {
            request.body.value = std::move(*load);
        }
    } else if (op == "generate") {
        if (auto generate = reader.nested<LLMGenerateRequest>("generate", readGenerate)) {
            request.body.value = std::move(*generate);
        }
    } else if (op == "health") {
        request.body.value = LLMRequestBody::Health{};
    } else if (op == "cancel") {
        request.body.value = LLMRequestBody::Cancel{};
    } else if (op == "unload") {
        request.body.value = LLMRequestBody::Unload{};
    } else if (op == "shutdown") {
        request.body.value = LLMRequestBody::Shutdown{};
    } else {
        return std::unexpected(LLMCodingError{"op", "Unknown op " + op});
    }
    if (reader.error()) {
        return std::unexpected(codingError(*reader.error()));
    }
    return request;
}

}  // namespace nolt::LLMMessageCoding
