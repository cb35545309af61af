/*
 * Pins the line protocol between a model client and its worker: a message becomes one JSON object
 * ended by a newline, and a line becomes a message or an error naming the path and the reason.
 * Encoding is compared byte for byte, so key order, escaping and omitted fields are part of the
 * contract. Decoding differs by direction: requests must carry their required fields with the
 * right types, while events tolerate some gaps and unknown values. Round trips tie the two halves
 * together, and a final test covers the speeds derived from the statistics.
 */
#include "llmprotocol/LLMLineCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace nolt {
namespace {

// The path holds a space and slashes, which must appear in the line unescaped. Without an estimate
// the expectedResidentBytes key is absent.
LLMRequest loadRequest(std::optional<int64_t> expected) {
    return LLMRequest{"1", LLMRequestBody{LLMLoadRequest{"/models/a b/writer.gguf", 8192, -1, false, expected}}};
}

// The quotes and the line break force escaping, and the seed is the largest unsigned 32-bit value,
// so a signed or narrower conversion would show up in the line.
LLMRequest generateRequest(std::vector<std::string> stop) {
    return LLMRequest{"2", LLMRequestBody{LLMGenerateRequest{"Sys \"quoted\"", "line one\nline two", 512,
                                                             std::move(stop), 0.3, 4'294'967'295u}}};
}

// Takes requests and events alike. A failed encoding is recorded as a test failure and returned as
// an empty string, so the caller's loop goes on to its other rows.
std::string encoded(const auto& message) {
    const auto line = LLMLineCodec::encode(message);
    EXPECT_TRUE(line.has_value()) << (line ? "" : line.error().message());
    return line.value_or("");
}

TEST(LLMLineCodec, EncodesRequestsWithSortedKeysAndPlainSlashes) {
    struct Case {
        const char* name;
        LLMRequest request;
        const char* line;
    };
    // Inside the raw strings \n is a backslash and an n, the escaped form of a line break in the
    // text. The real line end is the separate "\n" literal after each one. Escaping is what keeps
    // a message with line breaks in its text on one line.
    const Case cases[] = {
        {"LoadWithoutEstimate", loadRequest(std::nullopt),
         R"js({"id":"1","load":{"captureActive":false,"contextTokens":8192,"gpuLayers":-1,"modelPath":"/models/a b/writer.gguf"},"op":"load"})js"
         "\n"},
        {"LoadWithEstimate", loadRequest(5'000'000'000),
         R"js({"id":"1","load":{"captureActive":false,"contextTokens":8192,"expectedResidentBytes":5000000000,"gpuLayers":-1,"modelPath":"/models/a b/writer.gguf"},"op":"load"})js"
         "\n"},
        {"GenerateWithEmptyStops", generateRequest({}),
         R"js({"generate":{"maxTokens":512,"seed":4294967295,"stop":[],"system":"Sys \"quoted\"","temperature":0.3,"user":"line one\nline two"},"id":"2","op":"generate"})js"
         "\n"},
        {"Cancel", LLMRequest{"3", LLMRequestBody{LLMRequestBody::Cancel{}}},
         R"js({"id":"3","op":"cancel"})js"
         "\n"},
        {"Shutdown", LLMRequest{"4", LLMRequestBody{LLMRequestBody::Shutdown{}}},
         R"js({"id":"4","op":"shutdown"})js"
         "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(c.request), c.line) << c.name;
    }
}

// Event fields sit beside "event" and "id" instead of under a key named after the operation, as in
// requests. Health and stats remain nested objects of their own.
TEST(LLMLineCodec, EncodesEventsFlat) {
    struct Case {
        const char* name;
        LLMEvent event;
        const char* line;
    };
    // Fields are positional: 12 prompt tokens in 0.5 seconds, 40 generated tokens in 2 seconds,
    // then the stop reason and the two memory peaks. The whole number of seconds is written as 2,
    // with no fraction.
    const LLMGenerationStats stats{12, 40, 0.5, 2, LLMStopReason::stopString, 1'000, 2'048};
    // An empty id is still written, as in the ready and error rows, whereas a health report
    // without a model leaves that key out instead of writing null.
    const Case cases[] = {
        {"Ready", LLMEvent{"", LLMEventBody{LLMEventBody::Ready{1, "llama.cpp v0.4.0 (CPU)"}}},
         R"js({"event":"ready","id":"","protocolVersion":1,"runtime":"llama.cpp v0.4.0 (CPU)"})js"
         "\n"},
        {"HealthWithoutModel", LLMEvent{"7", LLMEventBody{LLMHealth{std::nullopt, 10, 20, false}}},
         R"js({"event":"health","health":{"availableMemoryBytes":20,"footprintBytes":10,"generating":false},"id":"7"})js"
         "\n"},
        {"Done", LLMEvent{"2", LLMEventBody{LLMEventBody::Done{"Notes", stats}}},
         R"js({"event":"done","id":"2","stats":{"generateSeconds":2,"generatedTokens":40,"peakFootprintBytes":1000,"peakResidentBytes":2048,"promptSeconds":0.5,"promptTokens":12,"stopReason":"stopString"},"text":"Notes"})js"
         "\n"},
        {"Error", LLMEvent{"", LLMEventBody{LLMEventBody::Error{LLMErrorCode::badRequest, "Unreadable request."}}},
         R"js({"code":"badRequest","event":"error","id":"","message":"Unreadable request."})js"
         "\n"},
        {"Unloaded", LLMEvent{"9", LLMEventBody{LLMEventBody::Unloaded{}}},
         R"js({"event":"unloaded","id":"9"})js"
         "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(c.event), c.line) << c.name;
    }
}

TEST(LLMLineCodec, EveryMessageRoundTrips) {
    // The stop strings include a slash, and the load request appears with and without its optional
    // estimate, so both forms must decode to an equal value.
    const std::vector<LLMRequest> requests = {
        loadRequest(std::nullopt),
        loadRequest(42),
        generateRequest({"END", "</s>"}),
        LLMRequest{"h", LLMRequestBody{LLMRequestBody::Health{}}},
        LLMRequest{"u", LLMRequestBody{LLMRequestBody::Unload{}}},
    };
    for (const LLMRequest& request : requests) {
        // A line that fails to decode holds an error, which never equals the request, so this one
        // comparison covers both failure and altered content.
        EXPECT_EQ(LLMLineCodec::decode<LLMRequest>(encoded(request)), request) << encoded(request);
    }
    // The token keeps its leading space, which is part of the generated text. The done event has
    // empty text and no resident peak, so an absent optional must come back absent.
    const std::vector<LLMEvent> events = {
        LLMEvent{"1", LLMEventBody{LLMLoadedInfo{4096, 32768, 8'000'000, 0.25, false, "chatML (model template)"}}},
        LLMEvent{"2", LLMEventBody{LLMEventBody::Token{" piece"}}},
        LLMEvent{"3", LLMEventBody{LLMHealth{"/m/x.gguf", 1, 2, true}}},
        LLMEvent{"4", LLMEventBody{LLMEventBody::Done{"", {1, 0, 0.1, 0, LLMStopReason::cancelled, 5, std::nullopt}}}},
    };
    for (const LLMEvent& event : events) {
        EXPECT_EQ(LLMLineCodec::decode<LLMEvent>(encoded(event)), event) << encoded(event);
    }
}

// JSON has no form for NaN or infinity, so encoding must report an error instead of producing a
// line the reader would refuse.
TEST(LLMLineCodec, NonFiniteNumbersAreNotEncoded) {
    LLMRequest request = generateRequest({});
    // The same request encodes well with temperature 0.3, so this value alone causes the refusal.
    std::get<LLMGenerateRequest>(request.body.value).temperature = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(LLMLineCodec::encode(request).has_value());
    const LLMEvent event{"1", LLMEventBody{LLMLoadedInfo{1, 1, 1, std::numeric_limits<double>::infinity(), false, ""}}};
    EXPECT_FALSE(LLMLineCodec::encode(event).has_value());
}

TEST(LLMLineCodec, DecodingDropsTheLineEndOnly) {
    const std::string health = R"js({"id":"1","op":"health"})js";
    // The trailing run of line ends is dropped whatever its mix of \r and \n, so a line may be
    // passed with or without its end.
    for (const std::string& line : {health, health + "\n", health + "\r", health + "\n\r\n"}) {
        EXPECT_TRUE(LLMLineCodec::decode<LLMRequest>(line).has_value()) << line;
    }
    // Once the line ends are gone nothing is left, and an empty line is an error, not an empty
    // message.
    for (const std::string& line : {std::string(), std::string("\r"), std::string("\n\r\n")}) {
        EXPECT_FALSE(LLMLineCodec::decode<LLMRequest>(line).has_value());
    }
}

TEST(LLMLineCodec, RequestDecodingIsStrict) {
    struct Case {
        const char* line;
        bool decodes;
        const char* description;  // for the unknown ops
    };
    // The op decides which payload is read: a malformed load beside health is ignored, but load
    // without its own payload fails. Unknown keys are accepted. Numbers are checked for type and
    // range: 1.5 context tokens, seed -1 and seed 4294967296 are refused, while 4294967295, the
    // 32-bit maximum, passes. A missing stop or seed is refused, not given a default.
    const Case cases[] = {
        {R"js({"id":"1","op":"health","load":{"x":1}})js", true, ""},
        {R"js({"id":"1","op":"health","extra":[1,2]})js", true, ""},
        {R"js({"id":"1","op":"load","load":{"modelPath":"/m","contextTokens":1,"gpuLayers":0,"captureActive":true,"expectedResidentBytes":null}})js",
         true, ""},
        {R"js({"id":"1","op":"load","generate":{},"load":{"modelPath":"/m","contextTokens":1,"gpuLayers":0,"captureActive":true}})js",
         true, ""},
        {R"js({"op":"health"})js", false, ""},
        {R"js({"id":1,"op":"health"})js", false, ""},
        {R"js({"id":"1"})js", false, ""},
        {R"js({"id":"1","op":"HEALTH"})js", false, "Unknown op HEALTH"},
        {R"js({"id":"1","op":""})js", false, "Unknown op "},
        {R"js({"id":"1","op":"load"})js", false, ""},
        {R"js({"id":"1","op":"load","load":{"modelPath":"/m","contextTokens":1.5,"gpuLayers":0,"captureActive":true}})js",
         false, ""},
        {R"js({"id":"1","op":"load","load":{"modelPath":"/m","contextTokens":1,"gpuLayers":0,"captureActive":"yes"}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"stop":[],"temperature":0}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"temperature":0,"seed":1}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"stop":[],"temperature":0,"seed":-1}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"stop":[],"temperature":0,"seed":4294967296}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"stop":["a",3],"temperature":0,"seed":1}})js",
         false, ""},
        {R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":5,"stop":[],"temperature":0,"seed":4294967295}})js",
         true, ""},
        {R"js([{"id":"1","op":"health"}])js", false, ""},
        {"   ", false, ""},
        {"not json", false, ""},
    };
    for (const Case& c : cases) {
        const auto request = LLMLineCodec::decode<LLMRequest>(c.line);
        EXPECT_EQ(request.has_value(), c.decodes) << c.line;
        // Only the unknown-op rows carry a description; for the other refused rows just the
        // failure is checked, not its wording.
        if (!request && std::string_view(c.description).size() > 0) {
            EXPECT_EQ(request.error().path, "op");
            EXPECT_EQ(request.error().description, c.description);
        }
    }
    // An empty load object beside the op does not turn this into a load request.
    const auto health = LLMLineCodec::decode<LLMRequest>(R"js({"id":"1","op":"health","load":{}})js");
    ASSERT_TRUE(health.has_value());
    EXPECT_EQ(health->body.op(), "health");
    // Relies on row order: the third case is the load whose estimate is null. A row inserted
    // before it would make this read another request. Null and a missing key both mean no
    // estimate.
    const auto absent = LLMLineCodec::decode<LLMRequest>(cases[2].line);
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(std::get<LLMLoadRequest>(absent->body.value).expectedResidentBytes, std::nullopt);
}

TEST(LLMLineCodec, EventDecodingIsLenientWhereReadersMustBe) {
    struct Case {
        const char* line;
        std::optional<LLMEvent> event;
    };
    // A missing or null id becomes empty, and a missing runtime becomes an empty string, but a
    // missing protocolVersion is refused. An unknown error code is read as generationFailed with
    // its message kept, so the reader still learns what went wrong. An unknown stop reason gets no
    // such fallback, and done without stats is refused too.
    const Case cases[] = {
        {R"js({"event":"unloaded"})js", LLMEvent{"", LLMEventBody{LLMEventBody::Unloaded{}}}},
        {R"js({"event":"unloaded","id":null})js", LLMEvent{"", LLMEventBody{LLMEventBody::Unloaded{}}}},
        {R"js({"event":"ready","protocolVersion":1})js", LLMEvent{"", LLMEventBody{LLMEventBody::Ready{1, ""}}}},
        {R"js({"event":"ready","runtime":"x"})js", std::nullopt},
        {R"js({"event":"error","id":"5","code":"somethingNew","message":"Kept."})js",
         LLMEvent{"5", LLMEventBody{LLMEventBody::Error{LLMErrorCode::generationFailed, "Kept."}}}},
        {R"js({"event":"error","id":"5","code":"busy","message":"m"})js",
         LLMEvent{"5", LLMEventBody{LLMEventBody::Error{LLMErrorCode::busy, "m"}}}},
        {R"js({"event":"token","id":"2","text":"a","extra":true})js",
         LLMEvent{"2", LLMEventBody{LLMEventBody::Token{"a"}}}},
        {R"js({"event":"done","id":"2","text":"t","stats":{"promptTokens":1,"generatedTokens":2,"promptSeconds":0,"generateSeconds":0,"stopReason":"tired","peakFootprintBytes":0}})js",
         std::nullopt},
        {R"js({"event":"done","id":"2","text":"t"})js", std::nullopt},
        {R"js({"event":"Token","id":"2","text":"a"})js", std::nullopt},
        {R"js({"id":"2","text":"a"})js", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto event = LLMLineCodec::decode<LLMEvent>(c.line);
        if (c.event) {
            EXPECT_EQ(event, *c.event) << c.line;
        } else {
            EXPECT_FALSE(event.has_value()) << c.line;
        }
    }
    // Event names are case-sensitive. The unknown name is reported even though the id and text are
    // missing as well.
    const auto unknown = LLMLineCodec::decode<LLMEvent>(R"js({"event":"Token"})js");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().path, "event");
    EXPECT_EQ(unknown.error().description, "Unknown event Token");
}

TEST(LLMGenerationStats, DerivedSpeeds) {
    // 40 generated tokens in 2 seconds give 20; the 30 prompt tokens play no part in this speed.
    EXPECT_EQ((LLMGenerationStats{.promptTokens = 30, .generatedTokens = 40, .promptSeconds = 0, .generateSeconds = 2})
                  .tokensPerSecond(),
              20);
    // With no time measured the speed is 0, where a plain division would give infinity.
    EXPECT_EQ((LLMGenerationStats{.promptTokens = 30, .generatedTokens = 40, .promptSeconds = 0, .generateSeconds = 0})
                  .tokensPerSecond(),
              0);
    // Prompt speed has its own pair of fields, 30 tokens in 1.5 seconds, and the same rule for
    // zero time.
    EXPECT_EQ((LLMGenerationStats{.promptTokens = 30, .promptSeconds = 1.5}).promptTokensPerSecond(), 20);
    EXPECT_EQ((LLMGenerationStats{.promptTokens = 30, .promptSeconds = 0}).promptTokensPerSecond(), 0);
}

}  // namespace
}  // namespace nolt
