/*
 * Talks to an Ollama server over HTTP: asks its version, lists and downloads models, and gets one
 * chat answer. Plain requests go through send(), which sets the time-outs, turns failures into
 * sentences for the person and hands back a reply whose root is a JSON object; each caller then
 * checks the members it needs. A download reads its reply line by line through the transport's
 * stream instead, and succeeds only when the service has confirmed it. requireLocalModel() is a
 * separate check that chat() does not make itself.
 */
#include "app/writers/OllamaClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ai/WritingRequest.h"
#include "core/json/JSONWriter.h"
#include "core/text/Graphemes.h"
#include "core/text/OutsideText.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

constexpr const char* kNotRunning =
    "Ollama is not running. Open Ollama, then use Local AI setup in Settings to recheck.";
constexpr const char* kNotVetted =
    "Nolt only downloads the local models it has tested. You can manage other models in Ollama.";
constexpr const char* kPullRefused = "Ollama could not start the model download.";
constexpr const char* kPullUnconfirmed = "The model download ended before Ollama confirmed it was ready.";
constexpr const char* kCloudRefused = "Cloud Ollama models are disabled in Nolt. Choose a downloaded local model.";
// Counted in graphemes, so the cut does not split a character that takes several bytes.
constexpr std::size_t kMessageLimit = 400;
constexpr std::int64_t kContextTokens = 8'192;

AIError invalid() { return AIError::of(AIError::Kind::invalidResponse); }

// The reply's object, or an empty one when the body is not a JSON object.
JSONDocument replyObject(std::string_view body) {
    auto parsed = JSONDocument::parse(body);
    if (parsed && parsed->root().object()) return std::move(*parsed);
    // Callers dereference root().object() without a check, which holds because both returns give a
    // document with an object at its root.
    return std::move(*JSONDocument::parse("{}"));
}

// The service's error text, "error" as an object's "message" or as a text, cut to its limit and
// isolated as outside text; "HTTP <status>" when it gave none.
std::string errorMessage(int status, const JSONObject& reply) {
    // A view into the reply, so the reply must live until the isolated text has been made from it.
    std::optional<std::string_view> said;
    if (const auto error = reply.find("error")) {
        if (const auto object = error->object()) {
            const auto message = object->optional<std::string_view>("message");
            if (message && *message) said = **message;
        } else if (const auto plain = error->as<std::string_view>()) {
            said = *plain;
        }
    }
    if (!said) return "HTTP " + std::to_string(status);
    return OutsideText::isolated(Graphemes::prefix(*said, kMessageLimit));
}

// A member that is absent and one that cannot be read as text both give none. The view does not
// own its characters, so callers copy them before the document goes.
std::optional<std::string_view> text(const JSONObject& object, std::string_view key) {
    const auto value = object.optional<std::string_view>(key);
    if (!value || !*value) return std::nullopt;
    return **value;
}

// Stricter than number(): the member must pass as an integer literal and be readable as 64 bits,
// else the result is none and not zero.
std::optional<std::int64_t> integer(const JSONObject& object, std::string_view key) {
    const auto member = object.find(key);
    if (!member || !member->isIntegerLiteral()) return std::nullopt;
    const auto value = member->int64();
    if (!value) return std::nullopt;
    return *value;
}

std::optional<double> number(const JSONObject& object, std::string_view key) {
    const auto value = object.optional<double>(key);
    if (!value || !*value) return std::nullopt;
    return **value;
}

// One line of a pull's progress stream: the service's error, or what the caller hears.
struct PullLine {
    std::optional<std::string> error;
    OllamaPullLine progress;
};

std::optional<std::int64_t> byteCount(const JSONObject& object, std::string_view key) {
    const std::optional<double> value = number(object, key);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    // The clamp keeps the cast defined: -5 becomes 0, and 1e30 becomes 9e18, just under the
    // largest 64-bit value. A NaN would pass through the clamp, so non-finite values are turned
    // away first.
    return static_cast<std::int64_t>(std::clamp(*value, 0.0, 9e18));
}

// Gives none for a line that is not a JSON object, which pullModel skips without ending the
// download.
std::optional<PullLine> pullLine(std::string_view line) {
    const auto parsed = JSONDocument::parse(line);
    if (!parsed) return std::nullopt;
    const auto object = parsed->root().object();
    if (!object) return std::nullopt;
    PullLine read;
    // An error text wins over whatever else the line holds, and the progress is then left
    // unfilled.
    if (const auto error = text(*object, "error")) {
        read.error = std::string(*error);
        return read;
    }
    OllamaPullLine& progress = read.progress;
    progress.status = std::string(text(*object, "status").value_or("Downloading model"));
    if (const auto digest = text(*object, "digest")) progress.digest = std::string(*digest);
    progress.total = byteCount(*object, "total");
    progress.completed = byteCount(*object, "completed");
    // A missing completed count is taken as 0. With a total of 200, 50 gives 0.25 and 250 is held
    // at 1.0; without a total above zero no fraction is set, which also avoids a division by zero.
    const double completed = number(*object, "completed").value_or(0);
    const std::optional<double> total = number(*object, "total");
    if (total && *total > 0) progress.fraction = std::min(completed / *total, 1.0);
    return read;
}

}  // namespace

OllamaClient::OllamaClient(HTTPTransport& transport, AudioFileOpener& opener, ThreadPool& pool, Options options)
    : transport_(transport), opener_(opener), pool_(pool), options_(std::move(options)) {}

// The path comes without a leading slash, since one is put between it and the base URL.
HTTPRequest OllamaClient::request(std::string method, std::string_view path) const {
    HTTPRequest request;
    request.method = std::move(method);
    request.url = options_.baseURL + "/" + std::string(path);
    return request;
}

// The time-outs set here replace those the request came with. The body is read before the status
// is judged, because a failed reply may carry the service's own error text.
Task<OllamaClient::Result<JSONDocument>> OllamaClient::send(HTTPRequest request) {
    request.requestTimeout = options_.requestTimeout;
    request.resourceTimeout = options_.resourceTimeout;
    auto response = co_await transport_.send(std::move(request));
    if (!response) {
        const HTTPError::Kind kind = response.error().kind;
        // Failing to reach the server at all is taken to mean that Ollama is not running, and the
        // error points to the AI settings. Other transport failures keep their own error.
        if (kind == HTTPError::Kind::cannotConnect || kind == HTTPError::Kind::cannotFindHost) {
            co_return std::unexpected(AIError::providerMessage(kNotRunning, AppPlace::aiSettings));
        }
        co_return std::unexpected(AIError::transport(std::move(response.error())));
    }
    JSONDocument reply = replyObject(response->body);
    // A successful reply with an unreadable body arrives as an empty object, so it is up to the
    // caller to notice what is missing.
    if (response->isSuccess()) co_return reply;
    const std::string message = errorMessage(response->status, *reply.root().object());
    co_return std::unexpected(AIError::providerMessage("Ollama: " + message));
}

Task<OllamaClient::Result<std::string>> OllamaClient::version() {
    auto reply = co_await send(request("GET", "api/version"));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    const auto version = text(*reply->root().object(), "version");
    if (!version) co_return std::unexpected(invalid());
    co_return std::string(*version);
}

Task<OllamaClient::Result<std::vector<OllamaModel>>> OllamaClient::installedModels() {
    auto reply = co_await send(request("GET", "api/tags"));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    std::vector<OllamaModel> models;
    const auto list = reply->root().object()->optional<JSONArray>("models");
    // A reply without a readable list counts as no models, not as an error.
    if (!list || !*list) co_return models;
    for (const JSONElement entry : **list) {
        const auto object = entry.object();
        if (!object) continue;
        const auto name = text(*object, "name");
        const auto size = integer(*object, "size");
        // An entry needs both a name and an integer size; one without them is left out and the
        // rest are kept.
        if (name && size) models.push_back({std::string(*name), *size});
    }
    // Sorted by name; entries with equal names keep the order of the reply.
    std::ranges::stable_sort(models, {}, &OllamaModel::name);
    co_return models;
}

Task<OllamaClient::Result<void>> OllamaClient::pullModel(std::string tag, Progress progress) {
    // Checked before a request is built, so a tag outside the recommended one and the vetted set
    // causes no traffic.
    if (tag != kRecommendedTag && !options_.vettedTags.contains(tag)) {
        co_return std::unexpected(AIError::providerMessage(kNotVetted));
    }
    JSONWriter body;
    body.beginObject();
    body.key("model");
    body.string(tag);
    body.key("stream");
    body.boolean(true);
    body.endObject();
    auto built = WritingRequest::post(options_.baseURL + "/api/pull", {}, std::move(body));
    if (!built) co_return std::unexpected(std::move(built.error()));
    // This request goes to stream() and not through send(), so it needs its time-outs set here.
    built->requestTimeout = options_.requestTimeout;
    built->resourceTimeout = options_.resourceTimeout;

    // The service's error line ends the download; later lines are not heard.
    std::optional<std::string> failure;
    bool confirmed = false;
    // Captures this coroutine's locals by reference; they stay alive while the stream is awaited
    // below.
    auto onLine = [&](std::string_view line) {
        if (failure) return;
        std::optional<PullLine> read = pullLine(line);
        if (!read) return;
        if (read->error) {
            failure = std::move(read->error);
            return;
        }
        if (progress) progress(read->progress);
        // The service's last word: a stream that ends without this status is reported as
        // unconfirmed, even if its bytes were complete.
        if (read->progress.status == "success") confirmed = true;
    };
    auto response = co_await transport_.stream(std::move(*built), onLine);
    if (!response) co_return std::unexpected(AIError::transport(std::move(response.error())));
    // The status is judged before the error line, so a 404 whose body holds an error text still
    // gives the fixed refusal. A line's own error is used when the status was a success.
    if (!response->isSuccess()) co_return std::unexpected(AIError::providerMessage(kPullRefused));
    if (failure) co_return std::unexpected(AIError::providerMessage(std::move(*failure)));
    if (!confirmed) co_return std::unexpected(AIError::providerMessage(kPullUnconfirmed));
    co_return Result<void>();
}

Task<OllamaClient::Result<void>> OllamaClient::requireLocalModel(std::string tag) {
    // A cloud tag is refused by its name alone, before the server is asked.
    if (OllamaModel::isCloudTag(tag)) co_return std::unexpected(AIError::providerMessage(kCloudRefused));
    auto models = co_await installedModels();
    if (!models) co_return std::unexpected(std::move(models.error()));
    // The name must equal the tag exactly, and the entry itself must count as local.
    const bool local =
        std::ranges::any_of(*models, [&](const OllamaModel& model) { return model.name == tag && model.isLocal(); });
    if (!local) {
        co_return std::unexpected(AIError::providerMessage(
            tag + " is not downloaded as a local Ollama model. Open Local AI setup in Settings.",
            AppPlace::aiSettings));
    }
    co_return Result<void>();
}

Task<OllamaClient::Result<AIResult>> OllamaClient::chat(std::string model, std::string system, std::string user) {
    JSONWriter body;
    body.beginObject();
    body.key("model");
    body.string(model);
    body.key("stream");
    // One whole reply is asked for, because send() parses the body as a single JSON object.
    body.boolean(false);
    body.key("think");
    body.boolean(false);
    body.key("options");
    body.beginObject();
    body.key("num_ctx");
    // Sets the context length for this request, in place of the server's default.
    body.integer(kContextTokens);
    body.endObject();
    body.key("messages");
    body.beginArray();
    // The pairs hold pointers, so the two texts, which may be long, are not copied for the loop;
    // the system text goes first.
    for (const auto& [role, content] : {std::pair{"system", &system}, std::pair{"user", &user}}) {
        body.beginObject();
        body.key("role");
        body.string(role);
        body.key("content");
        body.string(*content);
        body.endObject();
    }
    body.endArray();
    body.endObject();
    auto built = WritingRequest::post(options_.baseURL + "/api/chat", {}, std::move(body));
    if (!built) co_return std::unexpected(std::move(built.error()));
    auto reply = co_await send(std::move(*built));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    const JSONObject object = *reply->root().object();
    const auto message = object.optional<JSONObject>("message");
    if (!message || !*message) co_return std::unexpected(invalid());
    const auto content = text(**message, "content");
    if (!content) co_return std::unexpected(invalid());
    const std::string_view trimmed = Whitespace::trimmed(*content);
    // An answer of nothing but white space is treated as invalid, like a missing one.
    if (trimmed.empty()) co_return std::unexpected(invalid());
    // The token counts are optional: a reply without them still succeeds, with none in their
    // place.
    co_return AIResult{std::string(trimmed), integer(object, "prompt_eval_count"), integer(object, "eval_count")};
}

}  // namespace nolt
