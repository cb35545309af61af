// The JSON form of events: a flat object with "id", "event" and the members of the case.
#include "llmprotocol/JSONFields.h"
#include "llmprotocol/JSONMembers.h"
#include "llmprotocol/LLMMessageCoding.h"

namespace nolt::LLMMessageCoding {

namespace {

using JSONMembers::member;

void writeMembers(JSONWriter& writer, const LLMEventBody::Ready& ready) {
    member(writer, "protocolVersion", ready.protocolVersion);
    member(writer, "runtime", ready.runtime);
}

void writeMembers(JSONWriter& writer, const LLMHealth& health) {
    writer.key("health");
    writer.beginObject();
    member(writer, "loadedModelPath", health.loadedModelPath);
    member(writer, "footprintBytes", health.footprintBytes);
    member(writer, "availableMemoryBytes", health.availableMemoryBytes);
    member(writer, "generating", health.generating);
    writer.endObject();
}

void writeMembers(JSONWriter& writer, const LLMLoadedInfo& loaded) {
    writer.key("loaded");
    writer.beginObject();
    member(writer, "contextTokens", loaded.contextTokens);
    member(writer, "trainedContextTokens", loaded.trainedContextTokens);
    member(writer, "modelBytes", loaded.modelBytes);
    member(writer, "loadSeconds", loaded.loadSeconds);
    member(writer, "gpuOffload", loaded.gpuOffload);
    member(writer, "chatTemplate", loaded.chatTemplate);
    writer.endObject();
}

void writeMembers(JSONWriter& writer, const LLMEventBody::Token& token) {
    member(writer, "text", token.text);
}

void writeMembers(JSONWriter& writer, const LLMEventBody::Done& done) {
    member(writer, "text", done.text);
    const LLMGenerationStats& stats = done.stats;
    writer.key("stats");
    writer.beginObject();
    member(writer, "promptTokens", stats.promptTokens);
    member(writer, "generatedTokens", stats.generatedTokens);
    member(writer, "promptSeconds", stats.promptSeconds);
    member(writer, "generateSeconds", stats.generateSeconds);
    member(writer, "stopReason", toString(stats.stopReason));
    member(writer, "peakFootprintBytes", stats.peakFootprintBytes);
    member(writer, "peakResidentBytes", stats.peakResidentBytes);
    writer.endObject();
}

void writeMembers(JSONWriter& writer, const LLMEventBody::Error& error) {
    member(writer, "code", toString(error.code));
    member(writer, "message", error.message);
}

void writeMembers(JSONWriter&, const LLMEventBody::Unloaded&) {}

LLMHealth readHealth(JSONFields& fields) {
    LLMHealth health;
    health.loadedModelPath = fields.optionalString("loadedModelPath");
    health.footprintBytes = fields.int64("footprintBytes");
    health.availableMemoryBytes = fields.int64("availableMemoryBytes");
    health.generating = fields.boolean("generating");
    return health;
}

LLMLoadedInfo readLoaded(JSONFields& fields) {
    LLMLoadedInfo loaded;
    loaded.contextTokens = fields.int64("contextTokens");
    loaded.trainedContextTokens = fields.int64("trainedContextTokens");
    loaded.modelBytes = fields.int64("modelBytes");
    loaded.loadSeconds = fields.number("loadSeconds");
    loaded.gpuOffload = fields.boolean("gpuOffload");
    loaded.chatTemplate = fields.string("chatTemplate");
    return loaded;
}

// A stop reason that names no case fails the whole event.
std::optional<LLMGenerationStats> readStats(JSONFields& fields, std::optional<LLMCodingError>& corrupt) {
    LLMGenerationStats stats;
    stats.promptTokens = fields.int64("promptTokens");
    stats.generatedTokens = fields.int64("generatedTokens");
    stats.promptSeconds = fields.number("promptSeconds");
    stats.generateSeconds = fields.number("generateSeconds");
    const std::string reason = fields.string("stopReason");
    stats.peakFootprintBytes = fields.int64("peakFootprintBytes");
    stats.peakResidentBytes = fields.optionalInt64("peakResidentBytes");
    if (fields.error()) {
        return std::nullopt;
    }
    const std::optional<LLMStopReason> named = stopReasonNamed(reason);
    if (!named) {
        corrupt = LLMCodingError{"stats.stopReason", "Unknown stop reason " + reason};
        return std::nullopt;
    }
    stats.stopReason = *named;
    return stats;
}

}  // namespace

void write(JSONWriter& writer, const LLMEvent& event) {
    writer.beginObject();
    member(writer, "id", event.id);
    member(writer, "event", event.body.name());
    std::visit([&](const auto& body) { writeMembers(writer, body); }, event.body.value);
    writer.endObject();
}

std::expected<LLMEvent, LLMCodingError> readEvent(const JSONObject& object) {
    JSONFields fields(object);
    LLMEvent event;
    event.id = fields.optionalString("id").value_or("");
    const std::string name = fields.string("event");
    if (fields.error()) {
        return std::unexpected(codingError(*fields.error()));
    }

    std::optional<LLMCodingError> corrupt;
    if (name == "ready") {
        LLMEventBody::Ready ready;
        ready.protocolVersion = fields.int64("protocolVersion");
        ready.runtime = fields.optionalString("runtime").value_or("");
        event.body.value = std::move(ready);
    } else if (name == "health") {
        if (auto health = fields.nested<LLMHealth>("health", readHealth)) {
            event.body.value = std::move(*health);
        }
    } else if (name == "loaded") {
        if (auto loaded = fields.nested<LLMLoadedInfo>("loaded", readLoaded)) {
            event.body.value = std::move(*loaded);
        }
    } else if (name == "token") {
        event.body.value = LLMEventBody::Token{fields.string("text")};
    } else if (name == "done") {
        std::string text = fields.string("text");
        auto stats = fields.nested<std::optional<LLMGenerationStats>>(
            "stats", [&](JSONFields& inner) { return readStats(inner, corrupt); });
        if (stats && *stats) {
            event.body.value = LLMEventBody::Done{std::move(text), **stats};
        }
    } else if (name == "error") {
        const std::string code = fields.string("code");
        std::string message = fields.string("message");
        event.body.value = LLMEventBody::Error{errorCodeNamed(code).value_or(LLMErrorCode::generationFailed),
                                               std::move(message)};
    } else if (name == "unloaded") {
        event.body.value = LLMEventBody::Unloaded{};
    } else {
        return std::unexpected(LLMCodingError{"event", "Unknown event " + name});
    }
    if (fields.error()) {
        return std::unexpected(codingError(*fields.error()));
    }
    if (corrupt) {
        return std::unexpected(*corrupt);
    }
    return event;
}

}  // namespace nolt::LLMMessageCoding
