/*
 * Walks the library depth first from its root, taking group and other access away as it goes. One
 * Walk carries the count of changes and the completeness flag through the recursion. A failure
 * does not stop the walk; it only withholds the marker, so a later call covers the tree again.
 */
#include "app/store/LibraryPrivateModes.h"

#include <string>
#include <vector>

namespace nolt::LibraryPrivateModes {

namespace {

constexpr std::string_view kMarkerName = "private-modes.json";
constexpr mode_t kGroupAndOther = 077;

struct Walk {
    FileSystem& files;
    int changed = 0;
    bool complete = true;

    void tighten(const std::filesystem::path& path, const FileStatus& status) {
        const mode_t wanted = status.isDirectory() ? FileModes::privateFolder : FileModes::privateFile;
        // A folder at 0755 leaves 055 under the mask and is changed; one at 0500 leaves 0 and
        // keeps its mode.
        if ((status.permissions & kGroupAndOther) != 0) {
            // `path` was a folder or file by its own status, not a link, so chmod reaches it.
            if (files.setPermissions(path, wanted)) {
                ++changed;
            } else {
                complete = false;
            }
        }
        // Descends even if this folder was already private or its chmod failed, since entries
        // below may still be open.
        if (status.isDirectory()) walkInto(path);
    }

    void walkInto(const std::filesystem::path& folder) {
        const std::expected<std::vector<std::string>, FileError> names =
            files.listFolder(folder, HiddenEntries::include);
        if (!names) {
            complete = false;
            return;
        }
        for (const std::string& name : *names) {
            const std::filesystem::path path = folder / name;
            const std::expected<FileStatus, FileError> status = files.linkStatus(path);
            if (!status) {
                // Gone since the listing: nothing left to tighten.
                if (!status.error().notFound()) complete = false;
                continue;
            }
            if (status->isDirectory() || status->isRegular()) tighten(path, *status);
        }
    }
};

}  // namespace

int tightenOnce(FileSystem& files, const MeetingRepository& repository) {
    const std::filesystem::path marker = repository.localDirectory() / kMarkerName;
    if (!repository.isOpenForWriting() || files.exists(marker)) return 0;
    const std::expected<FileStatus, FileError> root = files.status(repository.root());
    if (!root || !root->isDirectory()) return 0;
    Walk walk{.files = files};
    walk.tighten(repository.root(), *root);
    // The result is dropped because a missing marker only means that the next call walks again.
    if (walk.complete) (void)files.replaceAtomically(marker, R"({"schemaVersion":1})");
    return walk.changed;
}

}  // namespace nolt::LibraryPrivateModes
