/*
 * Looks at the folder entry without following it, then follows just those document names that are
 * links; the first hit refuses.
 */
#include "core/storage/MeetingFolderLinks.h"

#include "core/files/SafePath.h"

#include <array>
#include <string_view>

namespace nolt::MeetingFolderLinks {

bool refused(FileSystem& files, const std::filesystem::path& root, const std::filesystem::path& folder) {
    const std::expected<FileStatus, FileError> entry = files.linkStatus(folder);
    if (!entry) return false;
    if (entry->isSymbolicLink()) return true;
    for (const std::string_view name : std::array<std::string_view, 2>{"meeting.json", "meeting.backup.json"}) {
        const std::filesystem::path document = folder / name;
        const std::expected<FileStatus, FileError> status = files.linkStatus(document);
        // linkStatus sees the link itself and status follows it, so regular files, absent ones and
        // dangling links all move on to the next name.
        if (!status || !status->isSymbolicLink() || !files.status(document)) continue;
        const std::expected<bool, FileError> inside = SafePath::resolvesInside(files, root, document);
        // A failed check counts as outside.
        if (!inside || !*inside) return true;
    }
    return false;
}

}  // namespace nolt::MeetingFolderLinks
