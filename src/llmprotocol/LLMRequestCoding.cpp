// The JSON form of requests: {"id", "op"} and, for load and generate, the body under a member
// named like the op.
#include "llmprotocol/JSONFields.h"
#include "llmprotocol/JSONMembers.h"
#include "llmprotocol/LLMMessageCoding.h"

namespace nolt::LLMMessageCoding {

namespace {

using JSONMembers::member;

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
    writer.key("stop");
    writer.beginArray();
    for (const std::string& stop : generate.stop) {
        writer.string(stop);
    }
    writer.endArray();
    member(writer, "temperature", generate.temperature);
    member(writer, "seed", static_cast<int64_t>(generate.seed));
    writer.endObject();
}

// Health, cancel, unload and shutdown have no body.
template <typename Empty>
void writeBody(JSONWriter&, const Empty&) {}

LLMLoadRequest readLoad(JSONFields& fields) {
    LLMLoadRequest load;
    load.modelPath = fields.string("modelPath");
    load.contextTokens = fields.int64("contextTokens");
    load.gpuLayers = fields.int64("gpuLayers");
    load.captureActive = fields.boolean("captureActive");
    load.expectedResidentBytes = fields.optionalInt64("expectedResidentBytes");
    return load;
}

LLMGenerateRequest readGenerate(JSONFields& fields) {
    LLMGenerateRequest generate;
    generate.system = fields.string("system");
    generate.user = fields.string("user");
    generate.maxTokens = fields.int64("maxTokens");
    generate.stop = fields.strings("stop");
    generate.temperature = fields.number("temperature");
    generate.seed = static_cast<uint32_t>(fields.int64Within("seed", 0, kLargestSeed));
    return generate;
}

}  // namespace

LLMCodingError codingError(const JSONError& error) {
    return LLMCodingError{error.path, error.message()};
}

void write(JSONWriter& writer, const LLMRequest& request) {
    writer.beginObject();
    member(writer, "id", request.id);
    member(writer, "op", request.body.op());
    std::visit([&](const auto& body) { writeBody(writer, body); }, request.body.value);
    writer.endObject();
}

std::expected<LLMRequest, LLMCodingError> readRequest(const JSONObject& object) {
    JSONFields fields(object);
    LLMRequest request;
    request.id = fields.string("id");
    const std::string op = fields.string("op");
    if (fields.error()) {
        return std::unexpected(codingError(*fields.error()));
    }

    if (op == "load") {
        if (auto load = fields.nested<LLMLoadRequest>("load", readLoad)) {
            request.body.value = std::move(*load);
        }
    } else if (op == "generate") {
        if (auto generate = fields.nested<LLMGenerateRequest>("generate", readGenerate)) {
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
    if (fields.error()) {
        return std::unexpected(codingError(*fields.error()));
    }
    return request;
}

}  // namespace nolt::LLMMessageCoding
