// The Ollama client against a loopback server that answers as the Ollama service documents:
// what goes out, what comes back, the guards on pulls and models, and every way a request
// or a pull stream fails.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "OllamaFixture.h"
#include "app/ai/AIClientFixture.h"
#include "core/text/OutsideText.h"
#include "core/async/TaskScope.h"
#include "core/json/JSONDocument.h"
#include "support/AsyncTesting.h"

namespace nolt::test {
namespace {

using ErrorKind = AIError::Kind;
using Span = std::tuple<double, double, std::string>;

// Turns the timed passages into tuples so that a whole transcript is compared at once. Times are
// compared exactly, without a tolerance.
std::vector<Span> spans(const TranscriptionResult& transcript) {
    std::vector<Span> result;
    for (const TimedText& span : transcript.timedSpans)
        result.emplace_back(span.startSeconds, span.endSeconds, span.text);
    return result;
}

constexpr const char* kNotRunning =
    "Ollama is not running. Open Ollama, then use Local AI setup in Settings to recheck.";

class OllamaClientTest : public OllamaFixture {
protected:
    // The two parts of a pull line that a progress display would need, kept apart from digest and
    // byte counts so the expected lists stay short.
    struct Heard {
        std::string status;
        std::optional<double> fraction;
        bool operator==(const Heard&) const = default;
    };

    // Runs one pull to its end and collects its lines. `lines` is emptied first and so describes
    // the last pull only, while `heard` is only appended to and should be passed in empty if the
    // two are to match by index.
    OllamaClient::Result<void> pull(std::string tag, std::vector<Heard>* heard = nullptr) {
        lines.clear();
        return finish(client.pullModel(std::move(tag), [this, heard](const OllamaPullLine& line) {
            lines.push_back(line);
            if (heard) heard->push_back({line.status, line.fraction});
        }));
    }

    // Every line the last pull heard, as the client read it.
    std::vector<OllamaPullLine> lines;
};

// The service's own words are used when the body has an error as a string or as an object with a
// message. An empty or non-JSON body falls back to the status code. Words taken from the service
// are isolated as outside text, and cut to 400 characters: the last case sends 1000 and keeps 400.
TEST_F(OllamaClientTest, TheServicesErrorsBecomeItsSentences) {
    const std::string long1000(1000, 'e');
    struct Case {
        int status;
        std::string body;
        std::string message;
    };
    const std::vector<Case> cases = {
        {404, R"({"error":"model 'llama9' not found"})",
         "Ollama: " + OutsideText::isolated("model 'llama9' not found")},
        {404, R"({"error":{"message":"no such model"}})", "Ollama: " + OutsideText::isolated("no such model")},
        {500, "", "Ollama: HTTP 500"},
        {502, "<html>Bad gateway</html>", "Ollama: HTTP 502"},
        {400, R"({"error":")" + long1000 + R"("})", "Ollama: " + OutsideText::isolated(std::string(400, 'e'))},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.body);
        // Routing the same path again replaces the earlier reply, so each case gets its own answer
        // from one server.
        server.route("GET", "/api/version", HTTPReplies::json(each.status, each.body));
        const auto version = finish(client.version());
        ASSERT_FALSE(version);
        EXPECT_EQ(version.error().kind, ErrorKind::provider);
        EXPECT_EQ(version.error().message(), each.message);
    }
}

TEST_F(OllamaClientTest, VersionAndModelsAreReadAsTheServiceListsThem) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    const auto version = finish(client.version());
    ASSERT_TRUE(version) << version.error().message();
    EXPECT_EQ(*version, "0.12.3");

    server.route("GET", "/api/tags", HTTPReplies::json(200, R"({"models":[
        {"name":"qwen3:4b","size":2500000000},
        {"name":"no-size:1b"},
        {"name":"text-size:1b","size":"12"},
        {"name":"fraction:1b","size":1.5},
        {"name":"gpt-oss:120b-CLOUD","size":384},
        {"name":"empty:1b","size":0},
        {"size":10},
        "not an object",
        {"name":"gemma4:e2b-it-qat","size":7200000000}]})"));
    const auto models = finish(client.installedModels());
    ASSERT_TRUE(models) << models.error().message();
    // Only entries with a name and a whole-number size are kept, so the missing, textual and
    // fractional sizes drop out, as do the nameless entry and the bare string. A size of 0 is
    // still listed, and so is the cloud tag: both are refused later, when a model is asked to
    // write. The result is ordered by name, not as the service sent it.
    EXPECT_EQ(*models, (std::vector<OllamaModel>{{"empty:1b", 0},
                                                 {"gemma4:e2b-it-qat", 7'200'000'000},
                                                 {"gpt-oss:120b-CLOUD", 384},
                                                 {"qwen3:4b", 2'500'000'000}}));
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET");

    // A success that is not a JSON object: no version, and no models.
    server.route("GET", "/api/version", HTTPReplies::text(200, "Ollama is running"));
    server.route("GET", "/api/tags", HTTPReplies::json(200, "[1,2]"));
    // The two calls differ on an unusable success: a version is required, so its absence is an
    // error, while a list without models is a valid empty answer.
    EXPECT_EQ(finish(client.version()).error().kind, ErrorKind::invalidResponse);
    const auto none = finish(client.installedModels());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(OllamaClientTest, AServiceThatIsNotListeningIsNotRunning) {
    OllamaClient::Options absent = options();
    absent.baseURL = server.refusedURL("");
    absent.baseURL.pop_back();  // the "/" the refused URL ends in
    OllamaClient stopped{transport, recordings, pool, absent};
    const auto version = finish(stopped.version());
    ASSERT_FALSE(version);
    // Only a refused connection gets this sentence, which tells the user to start the service.
    EXPECT_EQ(version.error().message(), kNotRunning);

    // A pull reports the transport's own failure.
    const auto pulled = finish(stopped.pullModel("qwen3:4b", {}));
    ASSERT_FALSE(pulled);
    ASSERT_EQ(pulled.error().kind, ErrorKind::transport);
    EXPECT_EQ(pulled.error().transportError->kind, HTTPError::Kind::cannotConnect);

    // A service that takes the request and never answers times out, unchanged.
    OllamaClient silent{transport, recordings, pool, options(0.3)};
    server.route("GET", "/api/version", HTTPReplies::never());
    const auto waited = finish(silent.version());
    ASSERT_FALSE(waited);
    ASSERT_EQ(waited.error().kind, ErrorKind::transport);
    EXPECT_EQ(waited.error().transportError->kind, HTTPError::Kind::timedOut);
}

TEST_F(OllamaClientTest, APullReportsEachLineAndEndsWhenTheServiceConfirms) {
    server.route("POST", "/api/pull",
                 OllamaReplies::pull({
                     R"({"status":"pulling manifest"})",
                     "not json at all",
                     R"(["an","array"])",
                     R"({"status":"pulling 1a2b3c","digest":"sha256:1a2b3c","total":10,"completed":12})",
                     R"({"status":"pulling 1a2b3c","digest":"sha256:1a2b3c","total":2000,"completed":500})",
                     R"({"status":"pulling 4d5e6f","total":0,"completed":0})",
                     R"({"completed":3})",
                     R"({"status":"verifying sha256 digest"})",
                     R"({"status":"success"})",
                     R"({"status":"removing any unused layers"})",
                 }));
    std::vector<Heard> heard;
    const auto pulled = pull("qwen3:4b", &heard);
    ASSERT_TRUE(pulled) << pulled.error().message();
    EXPECT_EQ(heard, (std::vector<Heard>{{"pulling manifest", std::nullopt},
                                         {"pulling 1a2b3c", 1.0},
                                         {"pulling 1a2b3c", 0.25},
                                         {"pulling 4d5e6f", std::nullopt},
                                         {"Downloading model", std::nullopt},
                                         {"verifying sha256 digest", std::nullopt},
                                         {"success", std::nullopt},
                                         {"removing any unused layers", std::nullopt}}));
    // A layer's line carries its digest and byte counts as the service sent them.
    ASSERT_EQ(lines.size(), heard.size());
    // Index 2 is the 500 of 2000 line: the two skipped lines leave no gap in `lines`.
    EXPECT_EQ(
        lines[2],
        (OllamaPullLine{
            .status = "pulling 1a2b3c", .digest = "sha256:1a2b3c", .total = 2000, .completed = 500, .fraction = 0.25}));
    // Fields that the service left out keep the defaults of the line type, so a plain status
    // compares equal to a line with nothing else set.
    EXPECT_EQ(lines[0], OllamaPullLine{.status = "pulling manifest"});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    const auto body = JSONDocument::parse(requests[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body->root().object()->required<std::string_view>("model"), "qwen3:4b");
    // Progress depends on this flag, because it asks the service to reply line by line.
    EXPECT_EQ(*body->root().object()->required<bool>("stream"), true);
}

TEST_F(OllamaClientTest, OnlyVettedModelsArePulled) {
    EXPECT_EQ(pull("llama3.2:1b").error().message(),
              "Nolt only downloads the local models it has tested. You can manage other models in Ollama.");
    // The refusal happens in the client, before any request is sent.
    EXPECT_TRUE(server.requests().empty());

    // The recommended model is pulled even when the recommendations vet no tag at all.
    OllamaClient::Options noTags = options();
    // With the list empty, "qwen3:4b", which the other tests pull without trouble, is refused,
    // while the recommended model passes without being on the list.
    noTags.vettedTags.clear();
    OllamaClient bare{transport, recordings, pool, noTags};
    server.route("POST", "/api/pull", OllamaReplies::pull({R"({"status":"success"})"}));
    EXPECT_TRUE(finish(bare.pullModel(std::string(kRecommended), {})));
    EXPECT_EQ(finish(bare.pullModel("qwen3:4b", {})).error().kind, ErrorKind::provider);
    // The one request is the recommended model's pull; the refused tag added none.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(OllamaClientTest, APullFailsAsItsStreamEnds) {
    // All bytes have arrived here, yet that does not count as success: only the service's success
    // line does.
    const std::string progress = R"({"status":"pulling 1a2b3c","total":100,"completed":100})";
    struct Case {
        std::string name;
        LoopbackHTTPServer::Handler reply;
        std::string message;
    };
    // An error line decides the outcome even if a success line follows it, and its text is passed
    // on as it is, without the "Ollama: " prefix. If the pull is refused at the start, the
    // service's reason is replaced by a fixed sentence.
    const std::vector<Case> cases = {
        {"no success line", OllamaReplies::pull({progress, progress}),
         "The model download ended before Ollama confirmed it was ready."},
        {"an error line",
         OllamaReplies::pull({progress, R"({"error":"max retries exceeded: EOF"})", R"({"status":"success"})"}),
         "max retries exceeded: EOF"},
        {"a refused start", HTTPReplies::json(500, R"({"error":"pull model manifest: file does not exist"})"),
         "Ollama could not start the model download."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        server.route("POST", "/api/pull", each.reply);
        const auto pulled = pull("qwen3:4b");
        ASSERT_FALSE(pulled);
        EXPECT_EQ(pulled.error().kind, ErrorKind::provider);
        EXPECT_EQ(pulled.error().message(), each.message);
    }
}

// Both streams send one good line before they fail. The line must be reported all the same, and
// the failure must keep the transport's kind, so that a stalled download can be told from a broken
// one.
TEST_F(OllamaClientTest, AStreamThatBreaksOffOrFallsSilentFailsWithTheTransportsError) {
    OllamaClient impatient{transport, recordings, pool, options(0.3)};
    const std::string line = R"({"status":"pulling 1a2b3c","total":100,"completed":40})";
    for (const auto& [end, kind] : {std::pair{OllamaReplies::StreamEnd::silent, HTTPError::Kind::timedOut},
                                    std::pair{OllamaReplies::StreamEnd::dropped, HTTPError::Kind::connectionLost}}) {
        // A silent stream stays open without sending more, so only the client's own time limit can
        // end it. A dropped one is closed before the reply is complete.
        server.route("POST", "/api/pull", OllamaReplies::pull({line}, end));
        std::vector<Heard> heard;
        const auto pulled = finish(impatient.pullModel("qwen3:4b", [&](const OllamaPullLine& l) {
            heard.push_back({l.status, l.fraction});
        }));
        ASSERT_FALSE(pulled);
        ASSERT_EQ(pulled.error().kind, ErrorKind::transport);
        EXPECT_EQ(pulled.error().transportError->kind, kind);
        // 40 of 100 bytes. Progress heard before the failure is not taken back or repeated.
        EXPECT_EQ(heard, (std::vector<Heard>{{"pulling 1a2b3c", 0.4}}));
    }
}

// Stops the pull through its task scope while the download is under way. The service stays silent
// after its first line, so nothing but the stop can end the pull this early.
TEST_F(OllamaClientTest, AStopEndsAPullMidStream) {
    server.route("POST", "/api/pull",
                 OllamaReplies::pull({R"({"status":"pulling manifest"})"}, OllamaReplies::StreamEnd::silent));
    std::optional<OllamaClient::Result<void>> result;
    bool heard = false;
    // Declared after `result` and `heard`, so the scope is destroyed first and its job cannot
    // write to variables that are gone.
    TaskScope scope(loop);
    scope.spawn(storeResult(client.pullModel("qwen3:4b", [&](const OllamaPullLine&) { heard = true; }), result));
    // Waiting for the first line makes sure the stop falls in the middle of the stream and not
    // before the request was sent.
    ASSERT_TRUE(loop.runUntil([&] { return heard; }, kServicePatience));
    scope.stopAll();
    // The stop is only a request: the loop has to run on until the pull has ended and stored its
    // result.
    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kServicePatience));
    ASSERT_FALSE(*result);
    ASSERT_EQ(result->error().kind, ErrorKind::transport);
    EXPECT_EQ(result->error().transportError->kind, HTTPError::Kind::cancelled);
    // The server must see the connection go away too. A pull that merely stopped listening would
    // leave the service downloading.
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

TEST_F(OllamaClientTest, OnlyLocallyInstalledModelsWrite) {
    // Cloud tags are refused before anything is asked.
    for (const std::string tag : {"gpt-oss:120b-cloud", "gpt-oss:120b-CLOUD", "Cloudy:7b"}) {
        // The word is found in any case and anywhere in the tag: "Cloudy:7b" is refused although
        // it does not end in "-cloud".
        EXPECT_EQ(finish(client.enhance("S", "U", tag)).error().message(),
                  "Cloud Ollama models are disabled in Nolt. Choose a downloaded local model.");
    }
    EXPECT_TRUE(server.requests().empty());

    const std::string missing = " is not downloaded as a local Ollama model. Open Local AI setup in Settings.";
    // Being listed is not enough. The name must match the chosen tag, and "qwen3:4b" is refused
    // because its size is 0.
    server.route("GET", "/api/tags", OllamaReplies::tags({{"Gemma4:e2b-it-qat", 7'200'000'000}, {"qwen3:4b", 0}}));
    EXPECT_EQ(finish(client.enhance("S", "U", std::string(kRecommended))).error().message(),
              std::string(kRecommended) + missing);
    const auto unlisted = finish(client.enhance("S", "U", "qwen3:4b"));
    EXPECT_EQ(unlisted.error().message(), "qwen3:4b" + missing);
    // The error also carries the place in the app where the user can put it right.
    EXPECT_EQ(unlisted.error().place, AppPlace::aiSettings);
    // Both refusals come from the model list alone, so no meeting text has been sent.
    EXPECT_EQ(requestsTo("/api/chat"), 0u);
}

TEST_F(OllamaClientTest, NotesOfAShortMeetingAreOneChat) {
    installRecommended();
    server.route("POST", "/api/chat",
                 OllamaReplies::chat([](const auto& messages) { return "\n  Notes of: " + messages.user + "  \n"; }));
    const auto notes = finish(client.enhance("Write notes.", "We agreed to ship.", std::string(kRecommended)));
    ASSERT_TRUE(notes) << notes.error().message();
    // The reply came with blanks and line breaks around it, which the client removes.
    EXPECT_EQ(notes->text, "Notes of: We agreed to ship.");
    // The fixture counts characters as tokens: the user text has 18, and the reply 34 with its
    // blanks. The counts are the service's and are not worked out again from the trimmed text.
    EXPECT_EQ(notes->inputTokens, 18);
    EXPECT_EQ(notes->outputTokens, 34);

    const auto requests = server.requests();
    // The chat is the last request because the check of the installed models goes before it.
    ASSERT_EQ(requests.back().path, "/api/chat");
    const auto body = JSONDocument::parse(requests.back().body);
    ASSERT_TRUE(body);
    const JSONObject object = *body->root().object();
    EXPECT_EQ(*object.required<std::string_view>("model"), kRecommended);
    EXPECT_EQ(*object.required<bool>("stream"), false);
    EXPECT_EQ(*object.required<bool>("think"), false);
    // The context size goes out with the request, so the service works with the size named here
    // and not with a default of its own.
    EXPECT_EQ(*object.required<JSONObject>("options")->required<std::int64_t>("num_ctx"), 8192);
    const auto messages = OllamaReplies::chatMessages(requests.back().body);
    EXPECT_EQ(messages.system, "Write notes.");
    EXPECT_EQ(messages.user, "We agreed to ship.");

    // An empty meeting text is still one request; an answer of blanks is no answer; counts
    // the service leaves out stay unknown.
    server.route("POST", "/api/chat", OllamaReplies::chat([](const auto&) { return " \n\t "; }));
    // After trimming nothing is left of this reply, and empty notes must not pass as a result.
    EXPECT_EQ(finish(client.enhance("Write notes.", "", std::string(kRecommended))).error().kind,
              ErrorKind::invalidResponse);
    EXPECT_EQ(OllamaReplies::chatMessages(server.requests().back().body).user, "");
    server.route("POST", "/api/chat", HTTPReplies::json(200, R"({"message":{"role":"assistant","content":"Notes"}})"));
    const auto uncounted = finish(client.enhance("Write notes.", "Text", std::string(kRecommended)));
    ASSERT_TRUE(uncounted);
    // Missing counts stay empty and do not become 0, which would read as a measured value.
    EXPECT_EQ(*uncounted, (AIResult{"Notes", std::nullopt, std::nullopt}));
}

// Three section requests run one after another, then a fourth writes the notes from their answers.
// The size of `users` numbers the answers, so "Fact 2" under "[Section 2]" proves that answers are
// joined in the order of their sections.
TEST_F(OllamaClientTest, ALongMeetingIsCondensedInSectionsFirst) {
    installRecommended();
    std::string meeting;
    while (meeting.size() < 40'000) meeting += "word ";
    std::vector<std::string> users;
    server.route("POST", "/api/chat", OllamaReplies::chat([&](const auto& messages) {
                     users.push_back(messages.user);
                     // Sections are sent under a different system prompt, so the caller's own
                     // instructions mark the final request.
                     return messages.system == "Write notes." ? std::string("Final notes")
                                                              : "Fact " + std::to_string(users.size());
                 }));
    const auto notes = finish(client.enhance("Write notes.", meeting, std::string(kRecommended)));
    ASSERT_TRUE(notes) << notes.error().message();
    // Must stop the test on failure, since `users[3]` is read below.
    ASSERT_EQ(users.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(users[i].starts_with("Section " + std::to_string(i + 1) + " of 3:\nword"))
            << users[i].substr(0, 30);
    }
    EXPECT_EQ(users[3],
              "Condensed meeting sections; verify important details against the recording:\n"
              "[Section 1] Fact 1\n\n[Section 2] Fact 2\n\n[Section 3] Fact 3");
    // Only the final chat's counts are reported: the size of its prompt, and 11 for "Final notes".
    // The remark is added after the service has counted, so it is not part of the 11. The built-in
    // writer differs here, as it adds up all its generations.
    EXPECT_EQ(*notes, (AIResult{"Final notes\n\n_Long meeting condensed in sections; verify important details against "
                                "the recording._",
                                static_cast<std::int64_t>(users[3].size()), 11}));
}

// Covers two ways to give up. One message says that a pass did not make the text shorter; the
// other says that the text is still too long, although the passes did shorten it.
TEST_F(OllamaClientTest, CondensingThatDoesNotShortenOrFitFails) {
    installRecommended();
    const std::string couldNot =
        "The local model could not condense this long meeting. Try a larger model or process a shorter recording.";
    const std::string exceeds =
        "This meeting exceeds the local model's context budget. Try a larger model or process a shorter recording.";
    std::string meeting;
    while (meeting.size() < 40'000) meeting += "word ";
    // Each answer as long as the section: the condensed text is no shorter.
    server.route("POST", "/api/chat", OllamaReplies::chat([](const auto& messages) { return messages.user; }));
    EXPECT_EQ(finish(client.enhance("Write notes.", meeting, std::string(kRecommended))).error().message(), couldNot);

    // Each pass halves the text: after four passes it is still too long, and no fifth runs,
    // nor the notes.
    int passes = 0;
    bool wrote = false;
    server.route("POST", "/api/chat", OllamaReplies::chat([&](const auto& messages) {
                     // Each pass has exactly one section 1, so this counts passes and not
                     // requests. The space after the number keeps "Section 10 of" from matching.
                     passes += messages.user.starts_with("Section 1 of ");
                     wrote = wrote || messages.system == "Write notes.";
                     // The 40 characters taken off outweigh the section labels added when the
                     // answers are joined, so each pass really halves the text: 400,000 characters
                     // shrink to a little under 25,000 after four. For a prompt shorter than 80
                     // the unsigned subtraction wraps round, and `substr` then returns all of it.
                     return messages.user.substr(0, messages.user.size() / 2 - 40);
                 }));
    std::string huge;
    while (huge.size() < 400'000) huge += "word ";
    EXPECT_EQ(finish(client.enhance("Write notes.", huge, std::string(kRecommended))).error().message(), exceeds);
    EXPECT_EQ(passes, 4);
    // No notes were requested from the text that was still too long.
    EXPECT_FALSE(wrote);

    // One section of text surrounded by blanks beyond the limit.
    const std::string padded = std::string(20'000, ' ') + "Short meeting." + std::string(100, '\n');
    // The blanks count towards the length: the text has 20,114 characters, 14 of them words.
    EXPECT_EQ(finish(client.enhance("Write notes.", padded, std::string(kRecommended))).error().message(), exceeds);
}

TEST_F(OllamaClientTest, ARecordingIsUploadedInPiecesOfTheClientsLength) {
    installRecommended();
    // A piece and a half.
    const auto piece = static_cast<std::size_t>(OllamaClient::kPieceSamples);
    const double seconds = OllamaClient::kPieceSeconds;
    std::vector<float> samples(piece + piece / 2);
    // A square wave with a period of 100 samples. Sound that is not constant makes the comparison
    // of the uploaded bytes meaningful.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 100) < 50 ? 0.5f : -0.5f;
    // The file has the rate that the client uploads, so its samples reach the service unchanged
    // and can be compared exactly.
    recordings.add("/meeting/mic.m4a", SampleFile::mono(samples, 16'000));
    std::vector<std::size_t> pieces;
    server.route("POST", "/v1/audio/transcriptions", OllamaReplies::transcription([&](std::size_t count) {
                     pieces.push_back(count);
                     return pieces.size() == 1 ? " First half. \n" : "Second half.";
                 }));
    const auto transcript = finish(client.transcribe("/meeting/mic.m4a", std::string(kRecommended)));
    ASSERT_TRUE(transcript) << transcript.error().message();
    // The last piece is sent at its real length and is not padded to a full one.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{piece, piece / 2}));
    EXPECT_EQ(transcript->text, "First half. Second half.");
    // Times come from the position of each piece in the recording, not from the service, which
    // returns only text. The second passage ends at one and a half pieces, where the audio ends.
    EXPECT_EQ(spans(*transcript),
              (std::vector<Span>{{0, seconds, "First half."}, {seconds, seconds * 1.5, "Second half."}}));
    EXPECT_FALSE(transcript->boostedTerms);
    EXPECT_FALSE(transcript->language);

    // The form: the model field, then the WAVE file, under an upper-case UUID boundary.
    const auto requests = server.requests();
    // A reference into the local copy of the requests, which therefore has to stay alive to the
    // end of the test. The last request is the second piece's upload.
    const RecordedHTTPRequest& upload = requests.back();
    const std::string type(*upload.header("Content-Type"));
    ASSERT_TRUE(type.starts_with("multipart/form-data; boundary="));
    const std::string boundary = type.substr(type.find('=') + 1);
    // A UUID in text form: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(boundary.size(), 36u);
    const std::string wav = OllamaReplies::uploadedFile(upload);
    // Compares the whole body byte for byte, because multipart readers depend on the exact line
    // breaks and on the two hyphens after the closing boundary.
    EXPECT_EQ(upload.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\n" +
                               std::string(kRecommended) + "\r\n--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                               "Content-Type: audio/wav\r\n\r\n" +
                               wav + "\r\n--" + boundary + "--\r\n");
    // The second upload holds just the samples from the end of the first piece on, with no overlap
    // and nothing lost between them.
    EXPECT_EQ(wav, OllamaClient::wavData(std::span(samples).subspan(piece)));
}

// A piece whose answer is blank is dropped, but its time still counts. A recording without samples
// is a case of its own, reported as no speech.
TEST_F(OllamaClientTest, PiecesWithoutTextLeaveNoPassage) {
    installRecommended();
    // A piece and a half.
    const auto piece = static_cast<std::size_t>(OllamaClient::kPieceSamples);
    const double seconds = OllamaClient::kPieceSeconds;
    // Samples of pure zero are uploaded like any others: whether a piece has words is decided by
    // the service's answer.
    recordings.add("/meeting/mic.m4a", SampleFile::mono(std::vector<float>(piece + piece / 2), 16'000));
    recordings.add("/meeting/empty.m4a", SampleFile::mono({}, 16'000));
    std::size_t count = 0;
    server.route("POST", "/v1/audio/transcriptions", OllamaReplies::transcription([&](std::size_t) {
                     return ++count == 1 ? std::string(" \n ") : std::string("Later words.");
                 }));
    const auto transcript = finish(client.transcribe("/meeting/mic.m4a", std::string(kRecommended)));
    ASSERT_TRUE(transcript) << transcript.error().message();
    // The passage starts at the second piece. If empty pieces were left out of the timing, it
    // would wrongly start at 0.
    EXPECT_EQ(spans(*transcript), (std::vector<Span>{{seconds, seconds * 1.5, "Later words."}}));

    EXPECT_EQ(finish(client.transcribe("/meeting/empty.m4a", std::string(kRecommended))).error().kind,
              ErrorKind::noSpeech);
    // Both uploads belong to the first recording. The empty one failed without asking the service
    // for a transcription.
    EXPECT_EQ(count, 2u);
    const auto missing = finish(client.transcribe("/meeting/gone.m4a", std::string(kRecommended)));
    EXPECT_EQ(missing.error().kind, ErrorKind::provider);
    server.route("POST", "/v1/audio/transcriptions", HTTPReplies::json(200, R"({"segments":[]})"));
    // An answer without a text field is an error, unlike a blank text, which only means that
    // nothing was said.
    EXPECT_EQ(finish(client.transcribe("/meeting/mic.m4a", std::string(kRecommended))).error().kind,
              ErrorKind::invalidResponse);
}

// Goes through the general AI client, which hands the work to the Ollama client set on it. No key
// is put in the store, yet both calls succeed.
TEST_F(OllamaClientTest, TheAIClientsOllamaChoicesReachThisClient) {
    installRecommended();
    server.route("POST", "/api/chat",
                 OllamaReplies::chat([](const auto& messages) { return "Notes: " + messages.user; }));
    server.route("POST", "/v1/audio/transcriptions",
                 OllamaReplies::transcription([](std::size_t) { return "Words."; }));
    recordings.add("/meeting/mic.m4a", SampleFile::mono(std::vector<float>(16'000), 16'000));
    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    AIClient ai{transport, keyStore, files, log};
    // Must come before the two calls below, which reach the service only through this client.
    ai.ollama.set(client);
    const ModelChoice recommended(AIProvider::ollama, std::string(kRecommended));
    const auto notes = finish(ai.complete("Write notes.", "Transcript.", recommended));
    ASSERT_TRUE(notes) << notes.error().message();
    EXPECT_EQ(notes->text, "Notes: Transcript.");
    const auto transcript =
        finish(ai.transcribe("/meeting/mic.m4a", recommended, TranscriptionLanguage::code("de"), {"Nolt"}));
    ASSERT_TRUE(transcript) << transcript.error().message();
    // 16,000 samples at 16,000 a second make one second, so the only passage runs from 0 to 1.
    EXPECT_EQ(spans(*transcript), (std::vector<Span>{{0, 1, "Words."}}));
}

// Checks the header field by field at its byte offsets, then the samples, then the size of a
// longer file.
TEST(OllamaWAVTest, SamplesBecomeSixteenBitPCMUnderAFortyFourByteHeader) {
    const std::string wav = OllamaClient::wavData(std::vector<float>{1.5f, -1.5f, 0.5f, -0.5f, 1.0f, -1.0f, 0.0f});
    // Reads four bytes with the lowest first, starting from the highest address. The cast to
    // unsigned char is needed because a plain char may be signed, and a byte of 0x80 or more would
    // then spoil the bits above it.
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(wav[at + i]);
        return value;
    };
    // Joins two bytes, low one first, and narrows to 16 bits to get the sign back: bytes 01 80
    // make 0x8001, which is 32,769 and becomes -32,767.
    auto s16 = [&](std::size_t at) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) | static_cast<unsigned char>(wav[at + 1])
                                                                                   << 8);
    };
    // Seven samples of two bytes each follow the 44 bytes of header. The offsets read below are
    // only valid if this holds, so the test stops here otherwise.
    ASSERT_EQ(wav.size(), 44u + 14u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte start: 58 - 8 = 50, which is 14 + 36.
    EXPECT_EQ(u32(4), 14u + 36u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u32(20), 1u | 1u << 16);  // integer PCM, one channel
    EXPECT_EQ(u32(24), 16'000u);
    // Bytes per second: 16,000 samples x 1 channel x 2 bytes.
    EXPECT_EQ(u32(28), 32'000u);
    // Two 16-bit fields read as one number: 2 bytes per sample frame in the low half and 16 bits
    // per sample in the high half.
    EXPECT_EQ(u32(32), 2u | 16u << 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 14u);
    // Values beyond 1 are clamped, so 1.5 gives the same as 1.0. The scale is 32,767 in both
    // directions, so -1.0 gives -32,767 and not -32,768. 0.5 x 32,767 = 16,383.5 is rounded away
    // from zero to 16,384, and likewise below zero.
    const std::vector<std::int16_t> expected{32'767, -32'767, 16'384, -16'384, 32'767, -32'767, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s16(44 + 2 * i), expected[i]) << i;

    const std::string full = OllamaClient::wavData(std::vector<float>(480'000));
    // 480,000 samples x 2 bytes + 44 bytes of header.
    EXPECT_EQ(full.size(), 960'044u);
}

}  // namespace
}  // namespace nolt::test
