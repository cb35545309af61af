// The JSON form of events: a flat object with "id", "event" and the members of the case.
#include "core/json/RecordReader.h"
#include "llmprotocol/JSONMembers.h"
#include "llmprotocol/LLMMessageCoding.h"

namespace nolt::LLMMessageCoding {

namespace {

using JSONMembers::member;

// Ready's members go straight into the event object, beside id and event, and not under a member
// of their own.
void writeMembers(JSONWriter& writer, const LLMEventBody::Ready& ready) {
    member(writer, "protocolVersion", ready.protocolVersion);
    member(writer, "runtime", ready.runtime);
}

// The payload sits under a member named like the event, since readEvent opens it with nested under
// that same name.
void writeMembers(JSONWriter& writer, const LLMHealth& health) {
    writer.key("health");
    writer.beginObject();
    // When the optional is unset the key is missing from the object, which is why readHealth takes
    // it as optional.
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

void writeMembers(JSONWriter& writer, const LLMEventBody::Token& token) { member(writer, "text", token.text); }

void writeMembers(JSONWriter& writer, const LLMEventBody::Done& done) {
    member(writer, "text", done.text);
    const LLMGenerationStats& stats = done.stats;
    writer.key("stats");
    writer.beginObject();
    member(writer, "promptTokens", stats.promptTokens);
    member(writer, "generatedTokens", stats.generatedTokens);
    member(writer, "promptSeconds", stats.promptSeconds);
    member(writer, "generateSeconds", stats.generateSeconds);
    // Sent by name, so the order of the enum's cases is no part of the wire form.
    member(writer, "stopReason", toString(stats.stopReason));
    member(writer, "peakFootprintBytes", stats.peakFootprintBytes);
    member(writer, "peakResidentBytes", stats.peakResidentBytes);
    writer.endObject();
}

void writeMembers(JSONWriter& writer, const LLMEventBody::Error& error) {
    member(writer, "code", toString(error.code));
    member(writer, "message", error.message);
}

// Needed although it writes nothing: std::visit in write must find an overload for every case of
// the variant.
void writeMembers(JSONWriter&, const LLMEventBody::Unloaded&) {}

// Returns a record even after a failed member; the reader holds the failure, and readEvent checks
// it before it returns an event.
LLMHealth readHealth(RecordReader& reader) {
    LLMHealth health;
    reader.optional("loadedModelPath", health.loadedModelPath);
    reader.required("footprintBytes", health.footprintBytes);
    reader.required("availableMemoryBytes", health.availableMemoryBytes);
    reader.required("generating", health.generating);
    return health;
}

LLMLoadedInfo readLoaded(RecordReader& reader) {
    LLMLoadedInfo loaded;
    reader.required("contextTokens", loaded.contextTokens);
    reader.required("trainedContextTokens", loaded.trainedContextTokens);
    reader.required("modelBytes", loaded.modelBytes);
    reader.required("loadSeconds", loaded.loadSeconds);
    reader.required("gpuOffload", loaded.gpuOffload);
    reader.required("chatTemplate", loaded.chatTemplate);
    return loaded;
}

// A stop reason that names no case fails the whole event.
std::optional<LLMGenerationStats> readStats(RecordReader& reader, std::optional<LLMCodingError>& corrupt) {
    LLMGenerationStats stats;
    std::string reason;
    reader.required("promptTokens", stats.promptTokens);
    reader.required("generatedTokens", stats.generatedTokens);
    reader.required("promptSeconds", stats.promptSeconds);
    reader.required("generateSeconds", stats.generateSeconds);
    reader.required("stopReason", reason);
    reader.required("peakFootprintBytes", stats.peakFootprintBytes);
    reader.optional("peakResidentBytes", stats.peakResidentBytes);
    // Leave before the name lookup: after a failed read, reason may still be empty and would be
    // reported as an unknown stop reason in place of the real failure.
    if (reader.failed()) {
        return std::nullopt;
    }
    const std::optional<LLMStopReason> named = stopReasonNamed(reason);
    if (!named) {
        // The path is written out from the event's root, because this failure reaches readEvent
        // through corrupt and not through the reader.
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
    // The held case picks its overload at compile time, so a new case without a writeMembers does
    // not build.
    std::visit([&](const auto& body) { writeMembers(writer, body); }, event.body.value);
    writer.endObject();
}

[[nodiscard]] std::expected<LLMEvent, LLMCodingError> readEvent(JSONElement element) {
    RecordReader reader(element);
    LLMEvent event;
    std::string name;
    // Unlike a request's id, an event's may be missing; it then stays empty, as in the answer to
    // an unreadable line.
    reader.defaulted("id", event.id);
    reader.required("event", name);
    // Checked before the dispatch, so that a missing event member is reported as such and not as
    // an unknown event with an empty name.
    if (reader.error()) {
        return std::unexpected(codingError(*reader.error()));
    }

    std::optional<LLMCodingError> corrupt;
    if (name == "ready") {
        LLMEventBody::Ready ready;
        reader.required("protocolVersion", ready.protocolVersion);
        reader.defaulted("runtime", ready.runtime);
        event.body.value = std::move(ready);
    } else if (name == "health") {
        // A failed read leaves the body at the variant's first case, a Ready with version 0 and an
        // empty runtime; the error check after the branches keeps that from being returned.
        if (auto health = reader.nested<LLMHealth>("health", readHealth)) {
            event.body.value = std::move(*health);
        }
    } else if (name == "loaded") {
        if (auto loaded = reader.nested<LLMLoadedInfo>("loaded", readLoaded)) {
            event.body.value = std::move(*loaded);
        }
    } else if (name == "token") {
        LLMEventBody::Token token;
        reader.required("text", token.text);
        event.body.value = std::move(token);
    } else if (name == "done") {
        std::string text;
        reader.required("text", text);
        auto stats = reader.nested<std::optional<LLMGenerationStats>>(
            "stats", [&](RecordReader& inner) { return readStats(inner, corrupt); });
        if (stats && *stats) {
            event.body.value = LLMEventBody::Done{std::move(text), **stats};
        }
    } else if (name == "error") {
        std::string code;
        std::string message;
        reader.required("code", code);
        reader.required("message", message);
        // A code that names no case still yields an error event: "diskFull" becomes
        // generationFailed with its message kept. A missing code also passes here as
        // generationFailed, but the reader's error then rejects the event.
        event.body.value =
            LLMEventBody::Error{errorCodeNamed(code).value_or(LLMErrorCode::generationFailed), std::move(message)};
    } else if (name == "unloaded") {
        event.body.value = LLMEventBody::Unloaded{};
    } else {
        return std::unexpected(LLMCodingError{"event", "Unknown event " + name});
    }
    if (reader.error()) {
        return std::unexpected(codingError(*reader.error()));
    }
    // Set only for an unknown stop reason, which is no failure of the reader; without this check
    // the event would be returned as a default Ready.
    if (corrupt) {
        return std::unexpected(*corrupt);
    }
    return event;
}

}  // namespace nolt::LLMMessageCoding
