// The set-up of the AI client's tests: the real CurlHTTPTransport (its trace kept) against a
// loopback server that answers as each provider documents, a key store in memory, and a
// diagnostic log writing into the test's own folder. Every provider's base points at the
// server, under the path its public API has.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ai/AIClient.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/platform/MemoryKeyStore.h"

namespace nolt::test {

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class AIClientFixture : public ::testing::Test {
protected:
    AIClientFixture() { log.configure(folder / "logs"); }

    template <class T>
    T finish(Task<T> task) {
        return finishTask(loop, std::move(task));
    }

    void storeKey(AIProvider provider, std::string key) {
        keys.items[{ProviderKeyStore::service(), std::string(provider.id())}] = std::move(key);
    }

    AIClient::Options options() {
        AIClient::Options result;
        result.endpoints.openAI = server.url("/v1");
        result.endpoints.groq = server.url("/openai/v1");
        result.endpoints.anthropic = server.url("");
        result.endpoints.gemini = server.url("");
        return result;
    }

    std::vector<std::string> traceLines() {
        std::lock_guard lock(traceMutex);
        return trace;
    }

    // Every line of the diagnostic log files, after everything queued reached them.
    std::string logText() {
        log.flush();
        std::string text;
        for (const auto& file : log.logFiles()) text += readFile(file);
        return text;
    }

    static std::string readFile(const std::filesystem::path& path);

    ManualLoop loop;
    PosixFileSystem files;
    TemporaryDirectory folder;
    LoopbackHTTPServer server;
    std::mutex traceMutex;
    std::vector<std::string> trace;
    CurlHTTPTransport transport{files,
                                CurlHTTPTransport::Options{.userAgent = "Nolt", .trace = [this](std::string_view line) {
                                                               std::lock_guard lock(traceMutex);
                                                               trace.emplace_back(line);
                                                           }}};
    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    ManualClock clock{Timestamp(800'000'000)};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    AIClient client{transport, keyStore, files, log, options()};
};

inline std::string AIClientFixture::readFile(const std::filesystem::path& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

}  // namespace nolt::test
