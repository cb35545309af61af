/*
 * Walks a watched folder by recursion and gathers one flat list: a regular file becomes its own
 * entry, and a subfolder is either opened, so that its items join the list, or summed up as one
 * entry. The choice rests on the depth, the folder's name and the rules given at construction.
 * Nothing is cached, so each call reads the disk anew and reflects what it finds at that moment.
 */
#include "app/audioimport/FileSystemFolderListing.h"

#include <algorithm>

#include "app/audioimport/FileResourceValues.h"
#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"

namespace nolt {

namespace {

using Path = std::filesystem::path;

// The dot stays in the result, and a name without an extension gives an empty string.
std::string listedExtension(const Path& path) { return CaseMapping::lowercased(path.extension().string()); }

}  // namespace

// The pattern must cover the whole last path component: "FOLDER01" passes and "FOLDER123" does
// not, while open-ended forms such as "ZOOM.*" take whatever follows.
bool FileSystemFolderListing::isCardFolder(const Path& folder) {
    static const Regex pattern = constantRegex(
        "^(?:FOLDER\\d{1,2}|MUSIC|SOUND|REC_FILE|VOICE|RECORDER|RECORDINGS?|DSS_FLD[A-Z]|DJI[_ -]?.*|RODE[_ -]?.*|"
        "RØDE[_ -]?.*|WIRELESS.*|PLAUD.*|TASCAM.*|ZOOM.*)$",
        {.caseInsensitive = true});
    return pattern.matchesWhole(folder.filename().string());
}

std::expected<std::vector<WatchedFileEntry>, FileError> FileSystemFolderListing::entries(const Path& folder) {
    return entries(folder, 0);
}

// With W/FOLDER01/a/b/c, FOLDER01 is opened at depth 0, a at 1 and b at 2; c is met at depth 3 and
// becomes one entry.
std::expected<std::vector<WatchedFileEntry>, FileError> FileSystemFolderListing::entries(const Path& folder,
                                                                                         int depth) {
    std::expected<std::vector<std::string>, FileError> names = files_.listFolder(folder, HiddenEntries::skip);
    if (!names) return std::unexpected(names.error());
    std::vector<WatchedFileEntry> listed;
    for (const std::string& name : *names) {
        const Path child = folder / name;
        const std::optional<FileResourceValues> values = FileResourceValues::read(child, SymbolicLinks::refuse);
        // An item that vanished since the listing has no values and is passed over, as are links,
        // sockets and devices.
        if (!values || !(values->isDirectory || values->isRegularFile)) continue;
        if (!values->isDirectory) {
            listed.push_back({child, values->size, values->modifiedAt, values->createdAt, false, false});
            continue;
        }
        const bool opened = depth <= 2 && (depth > 0 || isCardFolder(child)) && listedExtension(child) != ".nolt" &&
                            !rules_.isZoomFolder(name);
        if (!opened) {
            listed.push_back(folderEntry(child, *values));
            continue;
        }
        std::expected<std::vector<WatchedFileEntry>, FileError> inner = entries(child, depth + 1);
        // An inner folder that cannot be listed adds nothing; only a failure on the folder first
        // asked for reaches the caller.
        if (inner) listed.insert(listed.end(), inner->begin(), inner->end());
    }
    return listed;
}

WatchedFileEntry FileSystemFolderListing::folderEntry(const Path& folder, const FileResourceValues& values) {
    WatchedFileEntry entry{folder, 0, values.modifiedAt, values.createdAt, true, isStillConverting(folder)};
    // Every item below, without hidden ones and without following links; an explicit stack,
    // as a folder may be deeper than a call stack should go.
    std::vector<Path> pending{folder};
    while (!pending.empty()) {
        // The path is moved out first, as pop_back() destroys the element.
        const Path current = std::move(pending.back());
        pending.pop_back();
        std::expected<std::vector<std::string>, FileError> names = files_.listFolder(current, HiddenEntries::skip);
        if (!names) continue;
        for (const std::string& name : *names) {
            const std::optional<FileResourceValues> item =
                FileResourceValues::read(current / name, SymbolicLinks::refuse);
            if (!item) continue;
            if (item->isRegularFile) entry.size += item->size;
            // Taking the latest date, subfolders included, makes a change deep inside show on the
            // entry.
            entry.modifiedAt = std::max(entry.modifiedAt, item->modifiedAt);
            if (item->isDirectory) pending.push_back(current / name);
        }
    }
    return entry;
}

bool FileSystemFolderListing::isStillConverting(const Path& folder) {
    std::expected<std::vector<std::string>, FileError> names = files_.listFolder(folder, HiddenEntries::include);
    // A folder that cannot be listed counts as not converting.
    if (!names) return false;
    return std::any_of(names->begin(), names->end(),
                       [](const std::string& name) { return listedExtension(name) == ".zoom"; });
}

}  // namespace nolt
