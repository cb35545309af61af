// The local Ollama service as a local writer runtime: running (with its local models),
// installed but not running, or not installed; downloads and the setup's short test answer go
// to the Ollama client.
//
// On Linux Ollama is a program, not an application bundle: it counts as installed when an
// executable `ollama` is at one of the usual places (system-wide first, then the person's
// own) or on PATH, and the service runs when its HTTP interface answers.
//
// Threads: tasks awaited on any loop; the fields never change after creation. The client and
// the FileSystem the places are looked at through must outlive the runtime.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/writers/LocalWriterRuntime.h"
#include "app/writers/OllamaClient.h"
#include "core/files/FileSystem.h"

namespace nolt {

class OllamaWriterRuntime final : public LocalWriterRuntime {
public:
    // /usr/local/bin/ollama, /usr/bin/ollama, ~/.local/bin/ollama, then `ollama` in each
    // absolute folder of PATH (a relative one would depend on where the app was started).
    static std::vector<std::filesystem::path> defaultPlaces();
    static std::vector<std::filesystem::path> places(const char* home, const char* path);

    OllamaWriterRuntime(OllamaClient& client, FileSystem& files,
                        std::vector<std::filesystem::path> places = defaultPlaces());

    // The first of the places where an executable file is, or none.
    std::optional<std::filesystem::path> applicationURL() const;

    std::string name() const override { return "Ollama"; }
    // Never fails: a service that does not answer is notRunning or notInstalled, and one whose
    // model list fails is running without models.
    Task<LocalRuntimeStatus> status() override;
    Task<std::expected<void, AIError>> download(std::string model, Progress progress) override;
    Task<std::expected<std::string, AIError>> testGeneration(std::string model) override;

private:
    OllamaClient& client_;
    FileSystem& files_;
    std::vector<std::filesystem::path> places_;
};

}  // namespace nolt
