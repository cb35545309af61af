// Reply handlers that answer as the Ollama service's documented HTTP API does, for routing on
// LoopbackHTTPServer: the version, the list of installed models, a pull's progress stream
// (newline-delimited JSON in chunks, which may break off or fall silent midway), a chat answer
// computed from the request's messages, and the OpenAI-compatible transcription endpoint that
// reads the uploaded WAVE file. Errors are answered with HTTPReplies::json and Ollama's
// {"error": ...} bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/http/HTTPReplies.h"

namespace nolt::test::OllamaReplies {

using Handler = LoopbackHTTPServer::Handler;

struct Model {
    std::string name;
    std::int64_t size = 0;
};

// GET /api/version.
Handler version(std::string version);

// GET /api/tags: {"models":[{"name", "model", "size", "digest", "modified_at"}...]}.
Handler tags(std::vector<Model> models);

// How a pull's stream ends after its lines.
enum class StreamEnd { complete, silent, dropped };

// POST /api/pull: each line (a JSON object, or anything for a broken line) as its own chunk
// with its line feed, then the end of the body, silence, or a closed connection.
Handler pull(std::vector<std::string> lines, StreamEnd end = StreamEnd::complete);

// The system and user texts of an /api/chat request; empty when the body has none.
struct ChatMessages {
    std::string system;
    std::string user;
};
ChatMessages chatMessages(std::string_view body);

// POST /api/chat with "stream": false: {"model", "message": {"role": "assistant", "content":
// answer(messages)}, "done": true, "prompt_eval_count": <user bytes>, "eval_count": <answer
// bytes>}.
Handler chat(std::function<std::string(const ChatMessages&)> answer);

// The bytes of the uploaded file part of a multipart form; empty when there is none.
std::string uploadedFile(const RecordedHTTPRequest& request);

// POST /v1/audio/transcriptions: {"text": answer(samples in the uploaded WAVE file)}.
Handler transcription(std::function<std::string(std::size_t samples)> answer);

}  // namespace nolt::test::OllamaReplies
