/*
 * Turns the model files found on disk into rows for the settings section and carries out confirmed
 * deletions. The list of known writers is taken once at construction, and each refresh only asks
 * the store again for file sizes. A deletion goes from the pending row through the store to the
 * error text and then to a new refresh, so the rows show what is left on disk.
 */
#include "app/writers/PrivateAIModelsSection.h"

#include "core/text/OutsideText.h"

#include <cstdlib>

#include "app/writers/EmbeddedLlamaRuntime.h"
#include "core/text/ByteCountText.h"

namespace nolt {

namespace {

std::string bytesText(std::int64_t bytes) { return ByteCountText::file(bytes); }

}  // namespace

std::string PrivateAIModelsSection::Row::sizeText() const {
    if (complete) return bytesText(bytes);
    return bytesText(bytes) + " of " + bytesText(file.sizeBytes) + " \u00b7 download paused";
}

PrivateAIModelsSection::PrivateAIModelsSection(LocalModelStore& store, const ModelRecommendations& recommendations)
    : store_(store), writers_(recommendations.embeddedWriters()) {}

void PrivateAIModelsSection::refresh() {
    std::vector<Row> found;
    for (const ModelRecommendations::Engine& engine : writers_) {
        if (!engine.gguf) continue;
        Row row{.id = engine.id, .name = EmbeddedLlamaRuntime::shortName(engine.displayName), .file = *engine.gguf};
        // Only an exact size match counts as complete. A finished file of another size is passed
        // over and the partial file is looked at instead.
        const std::optional<std::int64_t> complete = store_.size(store_.completeFile(row.file));
        if (complete && *complete == row.file.sizeBytes) {
            row.bytes = *complete;
            row.complete = true;
        } else {
            const std::optional<std::int64_t> partial = store_.size(store_.partialFile(row.file));
            if (!partial) continue;
            row.bytes = *partial;
        }
        // An empty partial file gets no row, as there is nothing on disk to free.
        if (row.bytes < 1) continue;
        found.push_back(std::move(row));
    }
    rows.set(std::move(found));
}

void PrivateAIModelsSection::confirmDelete() {
    // The row is copied out before the pending value is cleared, since the copy says which file to
    // remove. With nothing pending, the call ends without touching the store or the error.
    const std::optional<Row> row = pendingDelete.get();
    pendingDelete.set(std::nullopt);
    if (!row) return;
    auto removed = store_.remove(row->file);
    error.set(removed ? std::nullopt : std::optional(removed.error().message()));
    // Runs after a failed removal too, because the files may have changed; the error set above
    // stays.
    refresh();
}

bool PrivateAIModelsSection::inUse(const Row& row, const ModelChoice& writing) {
    // Provider and id must both match, so a model of the same id chosen under another provider
    // does not count.
    return writing == ModelChoice(AIProvider::embeddedLlama, row.id);
}

std::string PrivateAIModelsSection::deleteButton(const Row& row) { return "Delete " + bytesText(row.bytes); }

std::string PrivateAIModelsSection::deleteMessage(const Row& row, const ModelChoice& writing) {
    if (inUse(row, writing)) {
        return "Nolt writes your notes with this model. After deleting it, set up private AI again or choose another "
               "writer. Your meetings are not affected.";
    }
    return "You can download it again later. Your meetings are not affected.";
}

std::string PrivateAIModelsSection::footerText() const {
    std::string folder = store_.root().string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        // The closing slash keeps a sibling folder from matching: with home /home/a,
        // /home/a/models becomes ~/models, while /home/ab/models stays in full.
        const std::string prefix = std::string(home) + "/";
        if (folder.starts_with(prefix)) folder = "~/" + folder.substr(prefix.size());
    }
    return "Stored in " + OutsideText::isolated(folder) + ", never in meetings or exports.";
}

std::filesystem::path PrivateAIModelsSection::folderToReveal() {
    (void)store_.prepareRoot();
    return store_.root();
}

}  // namespace nolt
