// The presenter of the "Private AI models" settings section: the built-in writer's models in
// the model folder, completely or partly downloaded, with their size on disk; the one that
// writes the notes marked "In use"; deleting one after a confirmation; and where the models
// are kept. It starts no download and changes no setting: deleting the model in use leaves
// the writing choice as it is, and the confirmation says so.
//
// Threads: the main thread; file sizes are read and files removed there (a few stat calls
// and unlinks). The store must outlive the section.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/speech/LocalModelStore.h"
#include "app/speech/ModelRecommendations.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class PrivateAIModelsSection {
public:
    struct Row {
        // The writer engine's id: also the model a built-in writer choice names.
        std::string id;
        std::string name;
        GGUFFile file;
        // On disk: the complete file, or the partial one while the download is unfinished.
        std::int64_t bytes = 0;
        bool complete = false;

        // "4.3 GB", or "1.2 GB of 4.3 GB · download paused".
        std::string sizeText() const;

        bool operator==(const Row&) const = default;
    };

    static constexpr std::string_view kEmptyText =
        "No note-writing models downloaded. Set up private AI in AI & cost to add one.";

    PrivateAIModelsSection(LocalModelStore& store, const ModelRecommendations& recommendations);

    Published<std::vector<Row>> rows;
    // The row whose deletion awaits confirmation.
    Published<std::optional<Row>> pendingDelete;
    // The last failed deletion's sentence, until a deletion succeeds.
    Published<std::optional<std::string>> error;

    // Lists the writer models with a file in the folder, by engine id. Runs each time the
    // section is shown.
    void refresh();
    // "Delete…" on a row, and the dialog closing any way without deleting.
    void askToDelete(const Row& row) { pendingDelete.set(row); }
    void dismissDelete() { pendingDelete.set(std::nullopt); }
    // The dialog's destructive button: deletes the presented row's files, then lists again.
    void confirmDelete();

    // Whether the row's model is the one this computer writes notes with.
    static bool inUse(const Row& row, const ModelChoice& writing);
    // The dialog: "Delete <name>?", "Delete <size>" and the message for the row.
    static std::string deleteTitle(const Row& row) { return "Delete " + row.name + "?"; }
    static std::string deleteButton(const Row& row);
    static std::string deleteMessage(const Row& row, const ModelChoice& writing);

    // "Stored in <folder>, never in meetings or exports.", the home folder written "~".
    std::string footerText() const;
    // "Show in File Manager": the folder, made first when missing (a failure is left to the
    // file manager to show).
    std::filesystem::path folderToReveal();

private:
    LocalModelStore& store_;
    std::vector<ModelRecommendations::Engine> writers_;
};

}  // namespace nolt
