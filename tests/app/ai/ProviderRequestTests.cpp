// The cloud providers' requests and replies as their documented APIs have them: exact bytes
// of the multipart upload, JSON bodies and headers of each writing request, and the reading
// of every reply shape the providers send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ai/AnthropicMessages.h"
#include "app/ai/ChatCompletions.h"
#include "app/ai/GeminiContent.h"
#include "app/ai/ModelName.h"
#include "app/ai/ProviderReply.h"
#include "app/ai/TranscriptionUpload.h"
#include "core/text/OutsideText.h"
#include "core/base/UUID.h"
#include "core/json/JSONDocument.h"
#include "core/text/ByteCountText.h"

namespace nolt::test {
namespace {

using Kind = AIError::Kind;

JSONDocument parsed(std::string_view text) {
    auto document = JSONDocument::parse(text);
    EXPECT_TRUE(document) << text;
    return std::move(*document);
}

std::string memoryBytes(const HTTPBody::Part& part) {
    const auto* bytes = std::get_if<std::string>(&part);
    return bytes ? *bytes : std::string();
}

TEST(TranscriptionUploadTest, FormCarriesModelAndFileAsExactBytes) {
    const HTTPBody body = TranscriptionUpload::body("/rec/Meeting.M4A", 1234, "whisper-large-v3-turbo", "B0UND");
    ASSERT_EQ(body.parts().size(), 3u);
    EXPECT_EQ(memoryBytes(body.parts()[0]),
              "--B0UND\r\n"
              "Content-Disposition: form-data; name=\"model\"\r\n"
              "\r\n"
              "whisper-large-v3-turbo\r\n"
              "--B0UND\r\n"
              "Content-Disposition: form-data; name=\"file\"; filename=\"audio.m4a\"\r\n"
              "Content-Type: audio/mp4\r\n"
              "\r\n");
    EXPECT_EQ(std::get<HTTPBody::FilePart>(body.parts()[1]), (HTTPBody::FilePart{"/rec/Meeting.M4A", 1234}));
    EXPECT_EQ(memoryBytes(body.parts()[2]), "\r\n--B0UND--\r\n");
    EXPECT_EQ(body.length(), memoryBytes(body.parts()[0]).size() + 1234 + memoryBytes(body.parts()[2]).size());
}

TEST(TranscriptionUploadTest, ExtensionAndTypeFollowTheFileName) {
    struct Case {
        const char* file;
        const char* extension;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"a.M4A", "m4a", "audio/mp4"},
        {"a", "", "audio/mp4"},
        {"a.mp3", "mp3", "audio/mpeg"},
        {"a.MPEG", "mpeg", "audio/mpeg"},
        {"a.wav", "wav", "audio/wav"},
        {"a.webm", "webm", "audio/webm"},
        {"a.ogg", "ogg", "audio/mp4"},
        {"a.abcdefghij", "abcdefghij", "audio/mp4"},
        // Anything but 1 to 10 letters and digits stays out of the part's header.
        {"a.abcdefghijk", "", "audio/mp4"},
        {"a.m4a\"\r\nX-Injected: 1", "", "audio/mp4"},
        {"a.mp 3", "", "audio/mp4"},
        {"a.é", "", "audio/mp4"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file);
        EXPECT_EQ(TranscriptionUpload::extension(each.file), each.extension);
        EXPECT_EQ(TranscriptionUpload::contentType(each.extension), each.type);
        const HTTPBody body = TranscriptionUpload::body(each.file, 1, "m", "B");
        EXPECT_NE(memoryBytes(body.parts()[0]).find("filename=\"audio." + std::string(each.extension) + "\"\r\n"),
                  std::string::npos);
    }
}

TEST(TranscriptionUploadTest, RequestIsAStreamedPostWithABearerKeyAndAFreshBoundary) {
    const auto request =
        TranscriptionUpload::request("https://host/v1", "sk-1", "m", "/rec/a.wav", TranscriptionUpload::kMaximumBytes);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->url, "https://host/v1/audio/transcriptions");
    EXPECT_EQ(request->headers.value("Authorization"), "Bearer sk-1");
    EXPECT_TRUE(request->headers.isSecret("Authorization"));
    const std::string type(*request->headers.value("Content-Type"));
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_TRUE(type.starts_with(prefix));
    const std::string boundary = type.substr(prefix.size());
    EXPECT_EQ(UUID::parse(boundary).value_or(UUID()).text(), boundary);  // upper-case UUID text
    EXPECT_EQ(request->body,
              TranscriptionUpload::body("/rec/a.wav", TranscriptionUpload::kMaximumBytes, "m", boundary));

    const auto tooLarge = TranscriptionUpload::request("https://host/v1", "sk-1", "m", "/rec/a.wav",
                                                       TranscriptionUpload::kMaximumBytes + 1);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().kind, Kind::audioTooLarge);
    EXPECT_EQ(tooLarge.error().message(),
              "This audio file exceeds the provider's " +
                  ByteCountText::file(static_cast<std::int64_t>(TranscriptionUpload::kRefusedBytes)) +
                  " upload limit. Split or import a shorter file.");
}

TEST(TranscriptionUploadTest, ReplyTextIsTheTranscriptEvenWhenEmpty) {
    const auto empty = TranscriptionUpload::result(*parsed(R"({"text":""})").root().object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "");
    EXPECT_TRUE(empty->timedSpans.empty());
    EXPECT_FALSE(empty->boostedTerms);
    EXPECT_FALSE(empty->language);
    for (const char* reply : {"{}", R"({"text":7})", R"({"text":null})"}) {
        SCOPED_TRACE(reply);
        const auto result = TranscriptionUpload::result(*parsed(reply).root().object());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, Kind::invalidResponse);
    }
}

TEST(ModelNameTest, RefusesOptionLikeNamesAndEncodesOnePathSegment) {
    EXPECT_TRUE(ModelName::check("gpt-4.1-mini"));
    EXPECT_TRUE(ModelName::check(""));
    const auto refused = ModelName::check("--help");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::provider);

    struct Case {
        const char* model;
        const char* segment;
    };
    for (const Case& each : std::vector<Case>{{"gemini-2.5-flash", "gemini-2.5-flash"},
                                              {"gemini 2", "gemini%202"},
                                              {"../../v1/files", "..%2F..%2Fv1%2Ffiles"},
                                              {"a?b#c:d", "a%3Fb%23c%3Ad"},
                                              {"ü~_", "%C3%BC~_"}}) {
        EXPECT_EQ(ModelName::pathSegment(each.model), each.segment);
    }
}

TEST(WritingRequestTest, EachProviderGetsItsDocumentedBodyAndHeaders) {
    struct Case {
        const char* name;
        std::expected<HTTPRequest, AIError> request;
        const char* url;
        const char* keyHeader;
        const char* keyValue;
        const char* body;
    };
    const std::vector<Case> cases = {
        {"chat", ChatCompletions::request("https://h/openai/v1", "gsk_k", "llama", "Be brief.", "Notes"),
         "https://h/openai/v1/chat/completions", "Authorization", "Bearer gsk_k",
         R"({"model":"llama","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":"Notes"}]})"},
        {"anthropic", AnthropicMessages::request("https://h", "sk-ant-k", "claude-sonnet-4", "Be brief.", "Notes"),
         "https://h/v1/messages", "x-api-key", "sk-ant-k",
         R"({"model":"claude-sonnet-4","max_tokens":16000,"system":"Be brief.","messages":[{"role":"user","content":"Notes"}]})"},
        {"anthropic fallback", AnthropicMessages::request("https://h", "sk-ant-k", "claude-opus-5-1", "S", "U"),
         "https://h/v1/messages", "x-api-key", "sk-ant-k",
         R"({"model":"claude-opus-5-1","max_tokens":16000,"system":"S","messages":[{"role":"user","content":"U"}],"fallbacks":"default"})"},
        {"gemini", GeminiContent::request("https://h", "AIza-k", "gemini 2.5", "Be brief.", "Notes"),
         "https://h/v1beta/models/gemini%202.5:generateContent", "x-goog-api-key", "AIza-k",
         R"({"systemInstruction":{"parts":[{"text":"Be brief."}]},"contents":[{"role":"user","parts":[{"text":"Notes"}]}]})"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(each.request);
        EXPECT_EQ(each.request->method, "POST");
        EXPECT_EQ(each.request->url, each.url);
        EXPECT_EQ(each.request->headers.value(each.keyHeader), each.keyValue);
        EXPECT_TRUE(each.request->headers.isSecret(each.keyHeader));
        EXPECT_EQ(each.request->headers.value("Content-Type"), "application/json");
        EXPECT_EQ(each.request->body, HTTPBody::bytes(each.body));
    }
    const auto plain = AnthropicMessages::request("https://h", "k", "claude-sonnet-4", "S", "U");
    EXPECT_EQ(plain->headers.value("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(plain->headers.contains("anthropic-beta"));
    const auto fallback = AnthropicMessages::request("https://h", "k", "claude-opus-5", "S", "U");
    EXPECT_EQ(fallback->headers.value("anthropic-beta"), "server-side-fallback-2026-07-01");
}

TEST(WritingRequestTest, ATextThatIsNotUTF8FailsBeforeAnythingIsSent) {
    const auto request = ChatCompletions::request("https://h/v1", "k", "m", "S", "\xff\xfe");
    ASSERT_FALSE(request);
    EXPECT_EQ(request.error().kind, Kind::provider);
}

struct ReplyCase {
    const char* reply;
    std::optional<AIResult> result;  // none: the error below
    Kind error = Kind::invalidResponse;
    std::string message = {};
};

void expectReplies(std::expected<AIResult, AIError> (*read)(const JSONObject&), const std::vector<ReplyCase>& cases) {
    for (const ReplyCase& each : cases) {
        SCOPED_TRACE(each.reply);
        const JSONDocument document = parsed(each.reply);
        const auto result = read(*document.root().object());
        if (each.result) {
            ASSERT_TRUE(result) << result.error().message();
            EXPECT_EQ(*result, *each.result);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().kind, each.error);
            if (!each.message.empty()) {
                EXPECT_EQ(result.error().message(), each.message);
            }
        }
    }
}

TEST(WritingReplyTest, ChatCompletionsTakeTheFirstChoice) {
    expectReplies(
        ChatCompletions::result,
        {
            {R"({"choices":[{"message":{"content":"Notes"}}],"usage":{"prompt_tokens":12,"completion_tokens":3}})",
             AIResult{"Notes", 12, 3}},
            {R"({"choices":[{"message":{"content":""}},{"message":{"content":"second"}}]})", AIResult{"", {}, {}}},
            {R"({"choices":[{"message":{"content":"a"}}],"usage":{"prompt_tokens":12.0,"completion_tokens":2.5}})",
             AIResult{"a", 12, {}}},
            {R"({"choices":[{"message":{"content":"a"}}],"usage":"none"})", AIResult{"a", {}, {}}},
            {R"({"choices":[]})", std::nullopt},
            {R"({"choices":[{"message":{"content":null}}]})", std::nullopt},
            {R"({"choices":[{"message":"text"}]})", std::nullopt},
            {R"({"choices":["text"]})", std::nullopt},
            {"{}", std::nullopt},
        });
}

TEST(WritingReplyTest, AnthropicRefusalsAndCutOffsComeBeforeTheContent) {
    const std::string refusal =
        "Anthropic declined to write notes for this meeting. Try another writing model, or on-device writing.";
    const std::string cutOff =
        "The notes were cut off before they finished. Try again, or choose a model with more room for long meetings.";
    expectReplies(
        AnthropicMessages::result,
        {
            {R"({"content":[{"type":"text","text":"Notes"}],"stop_reason":"end_turn","usage":{"input_tokens":9,"output_tokens":4}})",
             AIResult{"Notes", 9, 4}},
            {R"({"content":[{"type":"thinking","thinking":"hm","text":"no"},{"type":"text","text":"A"},{"text":"B"},{"type":5,"text":"C"}]})",
             AIResult{"A\nB\nC", {}, {}}},
            {R"({"content":[{"type":"text","text":"Full notes"}],"stop_reason":"max_tokens"})", std::nullopt,
             Kind::provider, cutOff},
            {R"({"content":[],"stop_reason":"refusal"})", std::nullopt, Kind::provider, refusal},
            {R"({"content":[{"type":"tool_use"}]})", std::nullopt},
            {R"({"content":"Notes"})", std::nullopt},
            {R"({"content":[{"type":"text","text":""}]})", std::nullopt},
        });
}

TEST(WritingReplyTest, GeminiJoinsThePartsOfTheFirstCandidate) {
    expectReplies(
        GeminiContent::result,
        {
            {R"({"candidates":[{"content":{"parts":[{"text":"One"},{"inlineData":{}},{"text":"Two"}]}}],"usageMetadata":{"promptTokenCount":20,"candidatesTokenCount":5}})",
             AIResult{"One\nTwo", 20, 5}},
            {R"({"candidates":[{"content":{"parts":[{"functionCall":{}}]}}]})", std::nullopt},
            {R"({"candidates":[]})", std::nullopt},
            {R"({"candidates":[{"content":{"parts":["One"]}}]})", std::nullopt},
            {R"({"candidates":[{"finishReason":"SAFETY"}]})", std::nullopt},
        });
}

TEST(ProviderReplyTest, FailuresBecomeStatusAndMessage) {
    struct Case {
        int status;
        std::string body;
        std::string message;  // empty: a success
    };
    const std::string longMessage(500, 'x');
    const std::vector<Case> cases = {
        {429, R"({"error":{"message":"Rate limit reached for gpt-4.1-mini","type":"requests"}})",
         "429: " + OutsideText::isolated("Rate limit reached for gpt-4.1-mini")},
        {500, "<html><body>Internal error</body></html>", "500: HTTP 500"},
        {400, R"({"error":"bad request"})", "400: HTTP 400"},
        {401, R"({"error":{"code":401}})", "401: HTTP 401"},
        {503, R"(["error"])", "503: HTTP 503"},
        {400, R"({"error":{"message":")" + longMessage + R"("}})",
         "400: " + OutsideText::isolated(std::string(400, 'x'))},
        // The provider's words are outside text: a reversing mark in them turns nothing after them.
        {429, R"({"error":{"message":"slow \u202Edown"}})", "429: \u2068slow down\u2069"},
        // A key the provider echoes never reaches the sentence.
        {401, R"({"error":{"message":"Incorrect API key provided: sk-secret-123."}})",
         "401: " + OutsideText::isolated("Incorrect API key provided: <redacted>.")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.body);
        const auto reply = ProviderReply::read(HTTPResponse{each.status, {}, each.body}, "sk-secret-123");
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().kind, Kind::provider);
        EXPECT_EQ(reply.error().message(), each.message);
    }
    // Grapheme clusters, not bytes: 400 flags are 400 characters.
    std::string flags;
    for (int i = 0; i < 401; ++i) flags += "\U0001F1E9\U0001F1EA";
    const auto cut = ProviderReply::read(HTTPResponse{400, {}, R"({"error":{"message":")" + flags + R"("}})"}, "");
    EXPECT_EQ(cut.error().message(), "400: " + OutsideText::isolated(flags.substr(0, flags.size() / 401 * 400)));
}

TEST(ProviderReplyTest, SuccessIsTheReplyObjectOrAnEmptyOne) {
    for (const char* body : {"", "not json", "[1,2]", "\"text\"", "{}", R"({"text":"hi"})"}) {
        SCOPED_TRACE(body);
        const auto reply = ProviderReply::read(HTTPResponse{std::string_view(body).empty() ? 204 : 200, {}, body}, "k");
        ASSERT_TRUE(reply);
        const JSONObject object = *reply->root().object();
        EXPECT_EQ(object.empty(), std::string_view(body) != R"({"text":"hi"})");
    }
}

TEST(AIErrorTest, SentencesNameTheProvider) {
    EXPECT_EQ(AIError::missingKey(AIProvider::gemini).message(), "Add a Gemini API key in Settings.");
    EXPECT_EQ(AIError::missingKey(AIProvider::openAI).message(), "Add a OpenAI API key in Settings.");
    EXPECT_EQ(AIError::unsupportedTranscription(AIProvider::anthropic).message(),
              "Anthropic is not configured for transcription.");
    EXPECT_EQ(AIError::of(Kind::noSpeech).message(),
              "No speech was found in this recording. Play the saved audio to check it.");
    EXPECT_EQ(AIError::keyring(KeyStoreError::of(KeyStoreError::Kind::locked)).message(),
              KeyStoreError::of(KeyStoreError::Kind::locked).message());
}

}  // namespace
}  // namespace nolt::test
