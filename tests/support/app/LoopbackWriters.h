// The app's real AI client and Ollama client over the real HTTP transport, both pointed at one
// loopback server that a test routes to answer as OpenAI's chat API (/v1/chat/completions) and
// as Ollama's (/api/chat), with an OpenAI key in a keyring held in memory. A FakeAIService whose
// writeThrough is `service` sends its writing requests through them.
//
// Threads: the test's thread; the transport and the server run their own.
#pragma once

#include <string>
#include <string_view>

#include "app/ai/AIClient.h"
#include "app/pipeline/AIClientService.h"
#include "app/writers/OllamaClient.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/app/AppModelParts.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/http/OllamaReplies.h"
#include "support/platform/MemoryKeyStore.h"

namespace nolt::test {

struct LoopbackWriters {
    // `parts` must be open and outlive these; `ollamaTags` are the models Ollama lists.
    LoopbackWriters(AppModelParts& parts, std::vector<OllamaReplies::Model> ollamaTags)
        : transport(parts.services.files, CurlHTTPTransport::Options{.userAgent = "Nolt"}), keyStore(keys),
          client(transport, keyStore, parts.services.files, parts.services.log,
                 AIClient::Options{.endpoints = {.openAI = server.url("/v1")}}),
          service(client), ollama(transport, parts.audioFiles, parts.services.workers,
                                  OllamaClient::Options{.baseURL = server.url(""), .vettedTags = {}}) {
        keys.items[{ProviderKeyStore::service(), std::string(AIProvider(AIProvider::openAI).id())}] = "sk-loopback";
        client.ollama.set(ollama);
        server.route("GET", "/api/tags", OllamaReplies::tags(std::move(ollamaTags)));
    }
    // The Ollama client goes before the AI client that links to it.
    ~LoopbackWriters() { client.ollama.reset(); }

    // A chat completion of OpenAI's API whose message is `content` (JSON-escaped already).
    static std::string openAIReply(std::string_view content) {
        return R"({"choices":[{"index":0,"message":{"role":"assistant","content":")" + std::string(content) +
               R"("}}],"usage":{"prompt_tokens":40,"completion_tokens":9}})";
    }

    LoopbackHTTPServer server;
    CurlHTTPTransport transport;
    MemoryKeyStore keys;
    ProviderKeyStore keyStore;
    AIClient client;
    AIClientService service;
    OllamaClient ollama;
};

}  // namespace nolt::test
