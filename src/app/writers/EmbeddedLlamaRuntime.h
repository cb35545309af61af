// The built-in private note writer: runs downloaded GGUF writer models in nolt-llm. It knows
// the writer models and which are completely downloaded, finds the helper beside the app's
// executable, admits a model only when the memory guard allows it, opens sessions (a started
// helper with the model loaded), writes a meeting's notes in one pass or condensed section by
// section, runs the setup's short test, and reports itself as a LocalWriterRuntime.
//
// The model list, the machine's context size and the file download come from the model
// recommendations and the downloader, given at creation; the helper and the model files are
// looked at through the FileSystem it is given.
//
// Threads: the loop's thread; the runtime holds no mutable state after creation, so its tasks
// may overlap. Each session has its own helper and belongs to one job, whose owner shuts its
// client down when the job ends (complete() does so itself).
#pragma once

#include "app/ai/AIResult.h"
#include "app/writers/CaptureActivity.h"
#include "app/writers/LLMHelperClient.h"
#include "app/writers/LocalWriterRuntime.h"
#include "core/files/FileSystem.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nolt {

class EmbeddedLlamaRuntime final : public LocalWriterRuntime {
public:
    // A recommended writer model with a GGUF file.
    struct Model {
        std::string id;
        std::string displayName;
        std::string fileName;
        int64_t sizeBytes = 0;
        std::optional<double> residentGB;
    };
    struct Memory {
        int64_t available = 0;
        int64_t physical = 0;
    };
    // Fetches a model's file into the model folder, reporting the bytes received and the total.
    using Downloader =
        std::function<Task<std::expected<void, AIError>>(Model model, std::function<void(int64_t, int64_t)> progress)>;
    using TokenCallback = LLMHelperClient::TokenCallback;
    using Generate =
        std::function<Task<LLMHelperClient::Result<LLMHelperClient::Generated>>(LLMGenerateRequest, TokenCallback)>;
    using Writing = std::expected<AIResult, AIError>;

    struct Options {
        // nolt-llm (see locateHelper); none when this copy has no helper.
        std::optional<std::filesystem::path> helper;
        std::filesystem::path modelsRoot;
        // The writer models with a GGUF file, by identifier in ascending order.
        std::vector<Model> writers;
        // A fixed context size for every session.
        std::optional<int64_t> contextTokens;
        // The context size of this machine's hardware tier, when its tier names one.
        std::optional<int64_t> tierContextTokens;
        std::function<bool()> captureActive = CaptureActivity::state;
        std::function<Memory()> memory = systemMemory;
        Downloader downloader;
        LLMHelperClient::Timeouts timeouts;
    };

    struct Session {
        std::shared_ptr<LLMHelperClient> client;
        LLMLoadedInfo info;
    };

    EmbeddedLlamaRuntime(MainLoop& loop, FileSystem& files, Options options,
                         DiagnosticLog& log = DiagnosticLog::shared());

    // nolt-llm beside this program's executable (or in `folder`), when it is an executable file.
    static std::optional<std::filesystem::path> locateHelper(FileSystem& files,
                                                             std::optional<std::filesystem::path> folder = {});
    static Memory systemMemory();
    // The model's display name without a trailing parenthesised note; the identifier itself
    // for an unknown model.
    static std::string displayName(const std::string& id, const std::vector<Model>& writers);
    // A display name without the parenthesised note that ends it ("Gemma 4 E2B (fast)" is
    // "Gemma 4 E2B"): everything from the first "(" on, with the blanks before it, when the
    // name ends with ")".
    static std::string shortName(const std::string& displayName);
    // "Downloading… 1.2 GB of 4.5 GB" and the fraction received, capped at 1.
    static std::pair<std::string, double> downloadProgress(int64_t received, int64_t total);

    bool isAvailable() const;
    std::vector<std::string> downloadedModels() const;

    std::string name() const override { return "Nolt's built-in writer"; }
    Task<LocalRuntimeStatus> status() override;
    Task<std::expected<void, AIError>> download(std::string model, Progress progress) override;
    Task<std::expected<std::string, AIError>> testGeneration(std::string model) override;

    Task<std::expected<Session, AIError>> openSession(std::string model);
    // The notes of one meeting: one generation when the instructions and the meeting text fit
    // three quarters of the context, else the text condensed section by section (up to five
    // passes) and the notes written from that, with a closing line that says so. The token
    // callback sees only the generation that writes the notes.
    Task<Writing> write(std::string instructions, std::string source, Session session, TokenCallback onToken = {});
    static Task<Writing> write(std::string instructions, std::string source, int64_t contextTokens, double temperature,
                               Generate generate, TokenCallback onToken);
    // The AI client's job for this writer: a session for the model, the notes, and the
    // session's helper shut down whatever happened.
    Task<Writing> complete(std::string instructions, std::string user, std::string model);

    static constexpr double kTemperature = 0.3;

private:
    const Model* model(const std::string& id) const;
    // Whether the writer's file is there with exactly the size the list names.
    bool isDownloaded(const Model& writer) const;

    MainLoop& loop_;
    FileSystem& files_;
    Options options_;
    DiagnosticLog& log_;
};

// A writer failure as the AI client reports it: its sentence, or the client's own stop.
AIError toAIError(const EmbeddedWriterError& error);

}  // namespace nolt
