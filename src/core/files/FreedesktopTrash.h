// The freedesktop.org Trash, the one desktop file managers show: an item on the home volume
// goes to "$XDG_DATA_HOME/Trash" (default "~/.local/share/Trash"), an item on another volume
// to "<top folder of that volume>/.Trash-<uid>", created 0700 when missing. Each trashed
// item gets "files/<name>" and "info/<name>.trashinfo" with its original path (percent-
// encoded; relative to the volume's top folder in a volume Trash) and local deletion time.
//
// The info file is created first and exclusively, which claims the name; "<name>.2",
// "<name>.3", ... are tried when it is taken. The item is then renamed without replacing;
// when that fails the info file is removed again. A volume Trash that is a link, not a
// folder, or not owned by this user is refused rather than used.
//
// All file operations go through the given FileSystem. Holds no state of its own beyond its
// settings: any thread, as far as the FileSystem allows.
#pragma once

#include <sys/types.h>

#include <string>

#include "core/files/FileSystem.h"
#include "core/files/Trash.h"

namespace nolt {

class FreedesktopTrash final : public Trash {
public:
    // `homeTrash` is the home Trash folder (created when first needed); `user` names the
    // volume Trash folders.
    FreedesktopTrash(FileSystem& files, Path homeTrash, uid_t user);

    // The home Trash of the current user: "$XDG_DATA_HOME/Trash" when that variable holds an
    // absolute path, else "$HOME/.local/share/Trash".
    static Path defaultHomeTrash();

    [[nodiscard]] std::expected<Path, FileError> moveToTrash(const Path& item) override;

    // The text of a ".trashinfo" file for `originalPath` deleted at `unixSeconds`.
    static std::string trashInfo(const Path& originalPath, double unixSeconds);

private:
    struct Target {
        Path trash;
        // The path written into the info file.
        Path recordedPath;
    };

    [[nodiscard]] std::expected<Target, FileError> targetFor(const Path& item, const FileStatus& itemStatus);
    [[nodiscard]] std::expected<Path, FileError> volumeTrash(const Path& item, std::uint64_t device);

    FileSystem& files_;
    Path homeTrash_;
    uid_t user_;
};

}  // namespace nolt
