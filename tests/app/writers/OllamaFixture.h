// What the Ollama tests share: the real CurlHTTPTransport against a loopback server that
// answers as the Ollama service, recordings held in memory, and the client under test.
#pragma once

#include <gtest/gtest.h>

#include "SampleAudioFiles.h"
#include "app/writers/OllamaClient.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/http/OllamaReplies.h"

namespace nolt::test {

inline constexpr std::string_view kRecommended = OllamaClient::kRecommendedTag;

class OllamaFixture : public ::testing::Test {
protected:
    template <class T>
    T finish(Task<T> task) {
        return finishTask(loop, std::move(task));
    }

    OllamaClient::Options options(double requestTimeout = 60) const {
        return {.baseURL = server.url(""), .requestTimeout = requestTimeout, .vettedTags = {"qwen3:4b"}};
    }

    // The recommended model installed locally, so writing and transcription may go on.
    void installRecommended() {
        server.route("GET", "/api/tags", OllamaReplies::tags({{std::string(kRecommended), 7'200'000'000}}));
    }

    std::size_t requestsTo(std::string_view path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == path;
        return count;
    }

    ManualLoop loop;
    PosixFileSystem files;
    LoopbackHTTPServer server;
    CurlHTTPTransport transport{files, CurlHTTPTransport::Options{.userAgent = "Nolt"}};
    SampleAudioFiles recordings;
    ThreadPool pool{1, "app.nolt.Nolt.test"};
    OllamaClient client{transport, recordings, pool, options()};
};

}  // namespace nolt::test
