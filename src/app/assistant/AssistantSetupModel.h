// The assistant setup sheet's state: the chosen client (the first one found installed when the
// sheet opens), what detection found, the configuration text for that client with its copy,
// and the connection test, which starts nolt-mcp on the worker pool exactly as the client will
// (its program and arguments) for at most 15 s and says how it went in one sentence; for the
// clients that keep a configuration file on Linux, Nolt's entry can be written into it. Each
// opening starts afresh.
//
// Threads: the main loop's; the loop, pool and file system must outlive the model.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/assistant/AssistantSetup.h"
#include "app/base/Published.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class Desktop;
class AssistantSetupModel {
public:
    struct Needs {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        std::filesystem::path libraryRoot;
        // The running program's folder, where nolt-mcp is installed beside nolt.
        std::filesystem::path programFolder;
        std::filesystem::path home;
        // Takes the copied configuration snippet.
        Desktop& desktop;
    };

    struct Test {
        enum class State { idle, running, passed, failed };
        State state = State::idle;
        std::string text;
        bool operator==(const Test&) const = default;
    };

    static constexpr int testSeconds = 15;

    explicit AssistantSetupModel(Needs needs);

    const Published<AssistantSetup::Client>& client() const { return client_; }
    const Published<std::map<AssistantSetup::Client, AssistantSetup::Detection>>& detections() const {
        return detections_;
    }
    const Published<std::optional<AssistantSetup::Client>>& copied() const { return copied_; }
    const Published<Test>& test() const { return test_; }
    // The sentence of the last write into a client's configuration file; empty before one.
    const Published<std::string>& written() const { return written_; }

    // The sheet opens: everything starts afresh and detection runs.
    void open();
    void choose(AssistantSetup::Client client) { client_.set(client); }
    void copy();
    void runTest();
    // Whether Nolt may edit the chosen client's own configuration file, and what it says it edits
    // (nothing for Claude Code, whose setup is a command the person runs).
    bool canWriteConfiguration() const;
    // Shown above the snippet when its helper path will not keep working; empty otherwise.
    std::string locationWarning() const;
    std::string editCaption() const;
    // Sets Nolt's entry in that file, keeping every other entry and the earlier file beside it as
    // "<name>.nolt-backup"; the file is replaced in one step.
    void writeConfiguration();

    std::filesystem::path helper() const;
    std::vector<std::string> arguments() const;
    std::string snippet() const;
    // The status line under the client picker; empty before detection.
    std::string detectionText() const;

    // The sentence of a finished handshake.
    static std::string connectedText(double elapsed, const std::vector<std::string>& toolNames);

private:
    // Looks for every client again.
    void detect();
    Task<void> test(std::filesystem::path helper, std::vector<std::string> arguments);

    Needs needs_;
    Published<AssistantSetup::Client> client_{AssistantSetup::Client::claudeDesktop};
    Published<std::map<AssistantSetup::Client, AssistantSetup::Detection>> detections_;
    Published<std::optional<AssistantSetup::Client>> copied_;
    Published<Test> test_{Test{}};
    Published<std::string> written_;
    TaskScope tasks_;
};

}  // namespace nolt
