// What the writer tests share: a ManualLoop, a log whose lines the tests read, the real
// nolt-llm beside the test program with the generated models, and small shell scripts that
// stand in for a helper that misbehaves. Tasks are driven on virtual time that moves with real
// time (drive), or by exact virtual steps where a test checks a time-out.
#pragma once

#include "app/writers/LLMHelperClient.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/PosixFileSystem.h"
#include "core/base/ManualClock.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nolt::test {

class RecordingMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel level, std::string_view line) override {
        std::lock_guard guard(mutex_);
        lines_.push_back({level, std::string(line)});
    }
    struct Line {
        DiagnosticLevel level;
        std::string text;
    };
    std::vector<Line> lines() {
        std::lock_guard guard(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<Line> lines_;
};

inline std::filesystem::path helperProgram() { return programsDirectory() / "nolt-llm"; }

inline std::string testModel(std::string_view name) {
    return (buildDirectory() / "test-models/llm" / (std::string(name) + ".gguf")).string();
}

inline LLMLoadRequest loadRequest(std::string model = testModel("chat"), int64_t contextTokens = 1024) {
    return LLMLoadRequest{.modelPath = std::move(model),
                          .contextTokens = contextTokens,
                          .gpuLayers = -1,
                          .captureActive = false,
                          .expectedResidentBytes = std::nullopt};
}

inline LLMGenerateRequest generateRequest(int64_t maxTokens, std::string user = "Write the notes.") {
    return LLMGenerateRequest{.system = "Write meeting notes.",
                              .user = std::move(user),
                              .maxTokens = maxTokens,
                              .stop = {},
                              .temperature = 0,
                              .seed = 42};
}

class WriterFixture : public ::testing::Test {
protected:
    WriterFixture() { log.configure(folder / "logs"); }

    // Runs the task to its end, moving virtual time on with real time so that the client's
    // short waits (the exit checks, the watchdog) pass as they would.
    template <class T>
    T drive(Task<T> task, double patience = 120) {
        std::optional<T> result;
        TaskScope scope(loop);
        scope.spawn(storeResult(std::move(task), result));
        waitFor([&] { return result.has_value(); }, patience);
        return std::move(*result);
    }
    void drive(Task<void> task, double patience = 120) {
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(std::move(task), done));
        waitFor([&] { return done; }, patience);
    }
    // Waits in real time with virtual time standing, for what a real thread does.
    template <class Done>
    void waitReal(Done done, double patience = 120) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
        while (!loop.runUntil(done, 0.02)) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("nothing happened in time");
        }
    }
    template <class Done>
    void waitFor(Done done, double patience = 120) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
        while (!loop.runUntil(done, 0.02)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the task did not finish in time");
            loop.advance(0.02);
        }
    }

    // A shell script in the test's folder that plays the helper.
    std::filesystem::path script(const std::string& name, const std::string& body) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    std::unique_ptr<LLMHelperClient> client(std::filesystem::path program = helperProgram(),
                                            LLMHelperClient::Timeouts timeouts = {}) {
        return std::make_unique<LLMHelperClient>(loop, files, std::move(program), timeouts, log);
    }

    // The log lines of the helper's exits, after everything queued was written.
    std::vector<RecordingMirror::Line> exitLines() {
        log.flush();
        std::vector<RecordingMirror::Line> found;
        for (auto& line : mirror.lines()) {
            if (line.text.find("helper.exited") != std::string::npos) found.push_back(line);
        }
        return found;
    }

    ManualLoop loop;
    TemporaryDirectory folder;
    PosixFileSystem files;
    ManualClock logClock{Timestamp(800'000'000)};
    RecordingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, logClock, mirror};
};

// The ready line of a helper that speaks protocol version `version`.
inline std::string readyLine(int version) {
    return "printf '%s\\n' '{\"event\":\"ready\",\"id\":\"\",\"protocolVersion\":" + std::to_string(version) +
           ",\"runtime\":\"test\"}'\n";
}

// The answer to load request 1 of a helper script.
inline std::string loadedLine() {
    return "read line\nprintf '%s\\n' '{\"event\":\"loaded\",\"id\":\"1\",\"loaded\":{\"chatTemplate\":\"generic "
           "(model template)\",\"contextTokens\":1024,\"gpuOffload\":false,\"loadSeconds\":0.1,\"modelBytes\":10,"
           "\"trainedContextTokens\":4096}}'\n";
}

}  // namespace nolt::test
