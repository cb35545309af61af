/*
 * Builds JSON bodies from fmt templates and wraps them in handlers, some fixed when the handler is
 * made, others computed for each request. The chat and transcription handlers first extract their
 * input from the recorded body, pass it to the test's callback and put the quoted result in the
 * reply. Bodies that can't be understood give empty input instead of an error, so the callback
 * still runs.
 */
#include "support/http/OllamaReplies.h"

#include <fmt/format.h>

#include <utility>

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt::test::OllamaReplies {

namespace {

const HTTPExchange::Fields kJSON{{"Content-Type", "application/json"}};

// Returns a complete JSON string, quotes and escapes included, which is why the templates put no
// quotes around the places it fills.
std::string quoted(std::string_view text) {
    JSONWriter writer;
    writer.string(text);
    return *std::move(writer).finish();
}

}  // namespace

Handler version(std::string version) {
    // Doubled braces are fmt's escape for literal ones: version "1.2" becomes {"version":"1.2"}.
    return HTTPReplies::json(200, fmt::format(R"({{"version":{}}})", quoted(version)));
}

Handler tags(std::vector<Model> models) {
    std::string body = R"({"models":[)";
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i > 0) body += ',';
        // The digest is the model's index as 64 hex digits, zero-padded, so each entry in the list
        // has a different one.
        body += fmt::format(
            R"({{"name":{0},"model":{0},"modified_at":"2026-05-01T10:00:00Z","size":{1},"digest":"sha256:{2:064x}"}})",
            quoted(models[i].name), models[i].size, i);
    }
    body += "]}";
    return HTTPReplies::json(200, std::move(body));
}

Handler pull(std::vector<std::string> lines, StreamEnd end) {
    return [lines = std::move(lines), end](HTTPExchange& exchange) {
        if (!exchange.sendChunkedHead(200, {{"Content-Type", "application/x-ndjson"}})) return;
        for (const std::string& line : lines) {
            if (!exchange.sendChunk(line + "\n")) return;
        }
        // Reached only if all lines were sent. Only `complete` writes the end of the chunked body;
        // the other two leave the client with an unfinished one.
        switch (end) {
            case StreamEnd::complete: exchange.endChunks(); break;
            case StreamEnd::silent: exchange.hold(); break;
            case StreamEnd::dropped: exchange.drop(); break;
        }
    };
}

ChatMessages chatMessages(std::string_view body) {
    ChatMessages messages;
    const auto parsed = JSONDocument::parse(body);
    if (!parsed || !parsed->root().object()) return messages;
    const auto list = parsed->root().object()->optional<JSONArray>("messages");
    if (!list || !*list) return messages;
    for (const JSONElement element : **list) {
        const auto object = element.object();
        if (!object) continue;
        const auto role = object->optional<std::string_view>("role");
        const auto content = object->optional<std::string_view>("content");
        if (!role || !*role || !content || !*content) continue;
        // A later message of the same role overwrites an earlier one, so for user messages "a"
        // then "b" the result holds "b". The text is copied, so it doesn't depend on the parsed
        // document, which ends with this function.
        if (**role == "system") messages.system = std::string(**content);
        if (**role == "user") messages.user = std::string(**content);
    }
    return messages;
}

Handler chat(std::function<std::string(const ChatMessages&)> answer) {
    return [answer = std::move(answer)](HTTPExchange& exchange) {
        const ChatMessages messages = chatMessages(exchange.request().body);
        const std::string content = answer(messages);
        exchange.respond(
            200,
            fmt::format(
                R"({{"model":"m","created_at":"2026-05-01T10:00:00Z","message":{{"role":"assistant","content":{}}},"done":true,"done_reason":"stop","prompt_eval_count":{},"eval_count":{}}})",
                quoted(content), messages.user.size(), content.size()),
            kJSON);
    };
}

std::string uploadedFile(const RecordedHTTPRequest& request) {
    const std::string& body = request.body;
    const std::size_t part = body.find("name=\"file\"");
    if (part == std::string::npos) return {};
    const std::size_t start = body.find("\r\n\r\n", part);
    // Searching from the end finds the closing delimiter even if the file's own bytes contain the
    // same sequence. This relies on the file being the form's last part.
    const std::size_t boundary = body.rfind("\r\n--");
    // The last test keeps the length below from wrapping around; an empty file, where boundary
    // equals start + 4, gives an empty string.
    if (start == std::string::npos || boundary == std::string::npos || boundary < start + 4) return {};
    return body.substr(start + 4, boundary - start - 4);
}

Handler transcription(std::function<std::string(std::size_t samples)> answer) {
    return [answer = std::move(answer)](HTTPExchange& exchange) {
        const std::string file = uploadedFile(exchange.request());
        // Takes 44 bytes off the front and counts two bytes per sample: a 32,044-byte file gives
        // 16,000. Files of 44 bytes or fewer give 0, which also keeps the unsigned subtraction
        // from wrapping.
        const std::size_t samples = file.size() > 44 ? (file.size() - 44) / 2 : 0;
        exchange.respond(200, fmt::format(R"({{"text":{}}})", quoted(answer(samples))), kJSON);
    };
}

}  // namespace nolt::test::OllamaReplies
