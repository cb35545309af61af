// The person's saved actions on this computer, in the library's "local/saved-actions.json":
// {"actions": [...], "version": 1}, pretty-printed with sorted keys, at most 30 actions and
// 256,000 bytes. The store is strict: it loads the file all or nothing and, when it cannot,
// becomes read-only and never writes over it. It writes only while the file on disk is still
// exactly what it read or last wrote, refuses a symbolic link at the file or its "local"
// folder, refuses a list whose file would be too large to load again, and replaces the file
// atomically.
//
// Threads: the main thread; loading and writing are synchronous and small.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ask/SavedAction.h"
#include "app/base/Published.h"

namespace nolt {

class FileSystem;

class SavedActionsStore {
public:
    static constexpr std::size_t mostActions = 30;
    static constexpr std::uint64_t mostFileBytes = 256'000;

    static constexpr std::string_view unloadable =
        "Saved actions could not be loaded. Their file is kept. You can still use the starter actions or Ask your "
        "meetings.";
    static constexpr std::string_view starterRefused = "Customize a copy of a starter action.";
    static constexpr std::string_view tooMany = "You can save up to 30 actions. Remove one before adding another.";
    static constexpr std::string_view readOnly = "The existing actions file needs review and has been kept.";
    static constexpr std::string_view linked = "The actions path is linked elsewhere. Its file has been kept.";
    static constexpr std::string_view changedElsewhere =
        "The actions file changed elsewhere. Reopen Nolt before editing actions; the newer file has been kept.";
    static constexpr std::string_view tooLarge =
        "These actions would make their file larger than 256,000 bytes. Shorten or remove an action.";

    // Loads at once; a failed load shows only in error() and canEdit().
    SavedActionsStore(FileSystem& files, std::filesystem::path root);

    Published<std::vector<SavedAction>> actions;
    Published<std::optional<std::string>> error;
    bool canEdit() const { return canEdit_; }

    // Stores the validated action, replacing one of the same identifier and moving it to the
    // end; false with the reason in error().
    bool save(const SavedAction& action);
    void remove(const UUID& id);

    std::filesystem::path path() const { return root_ / "local" / "saved-actions.json"; }

    // The file's bytes for a list of actions.
    static std::string encoded(const std::vector<SavedAction>& list);
    // The validated actions of a file's bytes, or nothing when any rule refuses them.
    static std::optional<std::vector<SavedAction>> decoded(std::string_view bytes);

private:
    // False when the file is there but any rule refuses it.
    bool load();
    // Why the folder or the file cannot be used; none when both are real or missing.
    std::optional<std::string> linkProblem();
    std::optional<std::string> persist(std::vector<SavedAction> list);

    FileSystem& files_;
    std::filesystem::path root_;
    bool canEdit_ = true;
    // The file's bytes as last read or written; none when no file existed at loading.
    std::optional<std::string> loadedData_;
};

}  // namespace nolt
