/*
 * Turns a model identifier into a running helper with that model loaded, and generation requests
 * into text or an AIError. openSession is the centre: it checks the helper, the model entry, the
 * file and the memory guard, and only then starts an LLMHelperClient and loads the model.
 * testGeneration and complete each open a session of their own and shut its client down before
 * they return, while write leaves that to its caller. The options given at construction are only
 * read, which lets these tasks overlap.
 */
#include "app/writers/EmbeddedLlamaRuntime.h"

#include "core/files/RunningProgram.h"
#include "core/text/Regex.h"
#include "llmprotocol/MemoryGuard.h"
#include "llmprotocol/SystemMemory.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt {

namespace {

constexpr int64_t kDefaultContextTokens = 8192;
constexpr double kBytesPerGiB = 1'073'741'824.0;

AIError unknownModel(const std::string& id) {
    return AIError::providerMessage(
        "Nolt's built-in writer doesn't know the model " + id + ". Choose Set up private AI in Settings.",
        AppPlace::aiSettings);
}

}  // namespace

AIError toAIError(const EmbeddedWriterError& error) {
    if (error.kind == EmbeddedWriterError::Kind::cancelled)
        return AIError::transport(HTTPError::of(HTTPError::Kind::cancelled));
    AIError reported = AIError::providerMessage(error.message());
    reported.missingHelper = error.kind == EmbeddedWriterError::Kind::helperMissing;
    // Both kinds are put right in the AI settings, so the error points there; other kinds leave
    // the place as providerMessage set it.
    if (reported.missingHelper || error.kind == EmbeddedWriterError::Kind::modelNotDownloaded) {
        reported.place = AppPlace::aiSettings;
    }
    return reported;
}

EmbeddedLlamaRuntime::EmbeddedLlamaRuntime(MainLoop& loop, FileSystem& files, Options options, DiagnosticLog& log)
    : loop_(loop), files_(files), options_(std::move(options)), log_(log) {}

std::optional<std::filesystem::path> EmbeddedLlamaRuntime::locateHelper(FileSystem& files,
                                                                        std::optional<std::filesystem::path> folder) {
    // Without a folder, the search starts from the running program: /opt/nolt/bin/nolt leads to
    // /opt/nolt/bin/nolt-llm. If the program's own path can't be found, there is no helper either.
    if (!folder) {
        const std::optional<std::filesystem::path> executable = runningProgram(files);
        if (!executable) return std::nullopt;
        folder = executable->parent_path();
    }
    std::filesystem::path candidate = *folder / "nolt-llm";
    if (!files.isExecutableFile(candidate)) return std::nullopt;
    return candidate;
}

EmbeddedLlamaRuntime::Memory EmbeddedLlamaRuntime::systemMemory() {
    // Filled by position, so the order must stay available, then physical, as Memory declares
    // them.
    return {SystemMemory::availableBytes(), SystemMemory::physicalBytes()};
}

std::string EmbeddedLlamaRuntime::displayName(const std::string& id, const std::vector<Model>& writers) {
    const auto found = std::ranges::find(writers, id, &Model::id);
    if (found == writers.end()) return id;
    return shortName(found->displayName);
}

std::string EmbeddedLlamaRuntime::shortName(const std::string& displayName) {
    // Compiled once, on first use. The match must reach the end of the name: "A (x) B" stays
    // whole, while "A (x) (y)" becomes "A".
    static const Regex note = *Regex::compile(R"(\s*\(.*\)$)");
    return note.replacingAll(displayName, "");
}

std::pair<std::string, double> EmbeddedLlamaRuntime::downloadProgress(int64_t received, int64_t total) {
    // A total below 1 gives 0 rather than a division by zero, and more bytes than announced still
    // give 1. For 1,200,000,000 of 4,500,000,000 bytes the text says 1.2 GB of 4.5 GB and the
    // fraction is about 0.27.
    const double fraction = total < 1 ? 0.0 : std::min(1.0, static_cast<double>(received) / static_cast<double>(total));
    return {fmt::format("Downloading\u2026 {:.1f} GB of {:.1f} GB", static_cast<double>(received) / 1e9,
                        static_cast<double>(total) / 1e9),
            fraction};
}

// The pointer leads into options_.writers, so it holds as long as the runtime lives and that list
// stays unchanged. Null means the identifier is not in the list.
const EmbeddedLlamaRuntime::Model* EmbeddedLlamaRuntime::model(const std::string& id) const {
    const auto found = std::ranges::find(options_.writers, id, &Model::id);
    return found == options_.writers.end() ? nullptr : &*found;
}

bool EmbeddedLlamaRuntime::isDownloaded(const Model& writer) const {
    const std::expected<FileStatus, FileError> file = files_.status(options_.modelsRoot / writer.fileName);
    // An exact size match keeps a partly fetched file from counting as downloaded; a failed status
    // query counts as not downloaded too.
    return file && file->isRegular() && static_cast<int64_t>(file->size) == writer.sizeBytes;
}

// Asks the file system on each call, so a helper removed while the app runs shows up in the next
// status().
bool EmbeddedLlamaRuntime::isAvailable() const { return options_.helper && files_.isExecutableFile(*options_.helper); }

std::vector<std::string> EmbeddedLlamaRuntime::downloadedModels() const {
    std::vector<std::string> downloaded;
    for (const Model& writer : options_.writers) {
        if (isDownloaded(writer)) downloaded.push_back(writer.id);
    }
    return downloaded;
}

Task<LocalRuntimeStatus> EmbeddedLlamaRuntime::status() {
    if (!isAvailable()) co_return LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notInstalled);
    co_return LocalRuntimeStatus::running(downloadedModels());
}

Task<std::expected<void, AIError>> EmbeddedLlamaRuntime::download(std::string id, Progress progress) {
    const Model* writer = model(id);
    if (!writer) co_return std::unexpected(unknownModel(id));
    if (!options_.downloader)
        co_return std::unexpected(AIError::providerMessage("Nolt can't download models in this copy."));
    // The downloader reports raw byte counts; this turns them into the text and fraction the
    // caller expects. An empty progress callback is skipped, since calling it would throw.
    auto report = [progress = std::move(progress)](int64_t received, int64_t total) {
        if (!progress) return;
        auto [text, fraction] = downloadProgress(received, total);
        progress(text, fraction);
    };
    auto downloaded = co_await options_.downloader(*writer, std::move(report));
    co_return downloaded;
}

Task<std::expected<EmbeddedLlamaRuntime::Session, AIError>> EmbeddedLlamaRuntime::openSession(std::string id) {
    // Only the presence of a path is checked here; the client's start() checks that the file is
    // executable and reports the same helperMissing error.
    if (!options_.helper)
        co_return std::unexpected(toAIError(EmbeddedWriterError::of(EmbeddedWriterError::Kind::helperMissing)));
    const Model* writer = model(id);
    if (!writer) co_return std::unexpected(unknownModel(id));

    const std::filesystem::path path = options_.modelsRoot / writer->fileName;
    if (!isDownloaded(*writer)) {
        co_return std::unexpected(
            toAIError(EmbeddedWriterError::modelNotDownloaded(displayName(id, options_.writers))));
    }

    std::optional<int64_t> resident;
    // The list gives GiB and the guard takes bytes: 1.5 becomes 1,610,612,736. Without a listed
    // figure the guard and the helper both get none.
    if (writer->residentGB) resident = static_cast<int64_t>(*writer->residentGB * kBytesPerGiB);
    // Read once, so the memory guard and the load request below work from the same answer even if
    // a recording starts in between.
    const bool recording = options_.captureActive();
    const Memory memory = options_.memory();
    // A fixed size wins over the tier's, and 8192 serves when neither is set.
    const int64_t contextTokens =
        options_.contextTokens.value_or(options_.tierContextTokens.value_or(kDefaultContextTokens));
    const MemoryGuard::Decision decision = MemoryGuard::decide({
        .modelFileBytes = writer->sizeBytes,
        .contextTokens = contextTokens,
        .expectedResidentBytes = resident,
        .availableBytes = memory.available,
        .physicalBytes = memory.physical,
        .captureActive = recording,
    });
    // Refused before any process exists, so there is no client to shut down on this path.
    if (!decision.allowed()) co_return std::unexpected(AIError::providerMessage(decision.message().value_or("")));

    auto client = std::make_shared<LLMHelperClient>(loop_, files_, *options_.helper, options_.timeouts, log_);
    auto started = co_await client->start();
    if (!started) {
        // Waits for the helper to end without blocking the loop; the client's destructor joins its
        // I/O thread, which could otherwise hold this thread up. After a failed launch there is no
        // process and it returns at once.
        co_await client->shutdown();
        co_return std::unexpected(toAIError(started.error()));
    }
    // Named first: g++ 12 destroys some temporaries of a co_await expression twice.
    LLMLoadRequest load{.modelPath = path.string(),
                        .contextTokens = contextTokens,
                        .gpuLayers = -1,
                        .captureActive = recording,
                        .expectedResidentBytes = resident};
    auto loaded = co_await client->load(std::move(load));
    if (!loaded) {
        co_await client->shutdown();
        co_return std::unexpected(toAIError(loaded.error()));
    }
    co_return Session{std::move(client), std::move(*loaded)};
}

Task<std::expected<std::string, AIError>> EmbeddedLlamaRuntime::testGeneration(std::string id) {
    auto session = co_await openSession(std::move(id));
    // A failed openSession has already shut down any client it started.
    if (!session) co_return std::unexpected(std::move(session.error()));
    LLMGenerateRequest request{
        .system = "Reply with one short sentence.",
        .user = "Say that the private note writer is ready.",
        .maxTokens = 40,
        .stop = {},
        .temperature = kTemperature,
        .seed = 42,
    };
    TokenCallback noTokens;
    auto generated = co_await session->client->generate(std::move(request), std::move(noTokens));
    // Comes before both checks below, so a failed or empty generation leaves no helper running.
    co_await session->client->shutdown();
    if (!generated) co_return std::unexpected(toAIError(generated.error()));
    if (generated->text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    co_return std::move(generated->text);
}

Task<EmbeddedLlamaRuntime::Writing> EmbeddedLlamaRuntime::write(std::string instructions, std::string source,
                                                                Session session, TokenCallback onToken) {
    // The lambda holds its own reference to the client, which keeps it alive for as long as the
    // generate function exists.
    Generate generate = [client = session.client](LLMGenerateRequest request, TokenCallback callback) {
        return client->generate(std::move(request), std::move(callback));
    };
    // The context size is the one in the helper's load reply, not the one openSession asked for,
    // so the text is measured against what was really loaded.
    auto written = co_await write(std::move(instructions), std::move(source), session.info.contextTokens, kTemperature,
                                  std::move(generate), std::move(onToken));
    co_return written;
}

Task<EmbeddedLlamaRuntime::Writing> EmbeddedLlamaRuntime::complete(std::string instructions, std::string user,
                                                                   std::string id) {
    auto session = co_await openSession(std::move(id));
    if (!session) co_return std::unexpected(std::move(session.error()));
    TokenCallback noTokens;
    // The session is copied, not moved, because its client is still needed for the shutdown below,
    // which runs whether the writing succeeded or failed.
    auto written = co_await write(std::move(instructions), std::move(user), *session, std::move(noTokens));
    co_await session->client->shutdown();
    co_return written;
}

}  // namespace nolt
