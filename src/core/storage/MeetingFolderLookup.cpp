/*
 * Resolves an identifier to a folder, trying the exact name before it lists the whole of the
 * meetings folder.
 */
#include "core/storage/MeetingFolderLookup.h"

#include <string>
#include <vector>

namespace nolt::MeetingFolderLookup {

std::optional<std::filesystem::path> existing(FileSystem& files, const std::filesystem::path& meetingsRoot,
                                              const UUID& id) {
    std::filesystem::path canonical = meetingsRoot / id.text();
    if (files.exists(canonical)) {
        return canonical;
    }
    const std::expected<std::vector<std::string>, FileError> names =
        files.listFolder(meetingsRoot, HiddenEntries::skip);
    if (!names) {
        return std::nullopt;
    }
    for (const std::string& name : *names) {
        // Comparing parsed identifiers instead of texts ignores letter case; a name that does not
        // parse equals no identifier and is passed over.
        if (UUID::parse(name) == id) {
            return meetingsRoot / name;
        }
    }
    return std::nullopt;
}

std::filesystem::path folder(FileSystem& files, const std::filesystem::path& meetingsRoot, const UUID& id) {
    return existing(files, meetingsRoot, id).value_or(meetingsRoot / id.text());
}

}  // namespace nolt::MeetingFolderLookup
