/*
 * Answers the local runtime's questions by asking the Ollama client first and looking at the disk
 * only when the service is silent. The places to look in are worked out once, at construction, and
 * are tried in order. Downloads and the test answer pass straight through to the client, whose
 * errors come back unchanged.
 */
#include "app/writers/OllamaWriterRuntime.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace nolt {

std::vector<std::filesystem::path> OllamaWriterRuntime::defaultPlaces() {
    return places(std::getenv("HOME"), std::getenv("PATH"));
}

// Either argument may be null, as getenv returns for an unset variable. With PATH
// "/usr/bin::bin:/opt/x" only /opt/x/ollama is added: the first is listed already, and the empty
// and relative entries are skipped.
std::vector<std::filesystem::path> OllamaWriterRuntime::places(const char* home, const char* path) {
    std::vector<std::filesystem::path> places{"/usr/local/bin/ollama", "/usr/bin/ollama"};
    if (home && *home) places.push_back(std::filesystem::path(home) / ".local/bin/ollama");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path folder(folders.substr(0, end));
        // Drops the folder and its colon; the limit matters for the last folder, which has no
        // colon after it.
        folders.remove_prefix(std::min(end + 1, folders.size()));
        if (!folder.is_absolute()) continue;
        std::filesystem::path place = folder / "ollama";
        if (std::ranges::find(places, place) == places.end()) places.push_back(std::move(place));
    }
    return places;
}

OllamaWriterRuntime::OllamaWriterRuntime(OllamaClient& client, FileSystem& files,
                                         std::vector<std::filesystem::path> places)
    : client_(client), files_(files), places_(std::move(places)) {}

std::optional<std::filesystem::path> OllamaWriterRuntime::applicationURL() const {
    for (const std::filesystem::path& place : places_) {
        if (files_.isExecutableFile(place)) return place;
    }
    return std::nullopt;
}

Task<LocalRuntimeStatus> OllamaWriterRuntime::status() {
    auto version = co_await client_.version();
    if (!version) {
        // An executable is looked for only here, so a service that answers counts as running even
        // when no program is found in the places.
        co_return LocalRuntimeStatus::of(applicationURL() ? LocalRuntimeStatus::Kind::notRunning
                                                          : LocalRuntimeStatus::Kind::notInstalled);
    }
    auto models = co_await client_.installedModels();
    std::vector<std::string> names;
    if (models) {
        for (const OllamaModel& model : *models) {
            if (model.isLocal()) names.push_back(model.name);
        }
    }
    co_return LocalRuntimeStatus::running(std::move(names));
}

Task<std::expected<void, AIError>> OllamaWriterRuntime::download(std::string model, Progress progress) {
    OllamaClient::Progress report = [progress = std::move(progress)](const OllamaPullLine& line) {
        // The caller may pass an empty function, and calling one would throw.
        if (progress) progress(line.status, line.fraction);
    };
    auto pulled = co_await client_.pullModel(std::move(model), std::move(report));
    co_return pulled;
}

Task<std::expected<std::string, AIError>> OllamaWriterRuntime::testGeneration(std::string model) {
    // Goes through the same call as real notes, so the test fails for a model that could not write
    // them.
    auto answer = co_await client_.enhance("Reply with one short sentence.", "Say that the local note writer is ready.",
                                           std::move(model));
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    co_return std::move(answer->text);
}

}  // namespace nolt
