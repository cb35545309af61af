/*
 * Moves an item into a trash folder by rename, beside a text record of where it came from and
 * when. moveToTrash makes the path absolute and lets targetFor choose the home trash or one at the
 * top of the item's own volume. It then claims a free name by creating the record exclusively,
 * syncs the record, and renames the item to the same name under files/. The record comes first and
 * is removed again when the move fails.
 */
#include "core/files/FreedesktopTrash.h"

#include "core/files/HomeFolder.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace nolt {

namespace {

// Enough for any real collision run; a Trash that holds more copies of one name than this is
// reported as full rather than searched forever.
constexpr int kMaximumNameAttempts = 10'000;

// The slash counts as unreserved, so a recorded path keeps its separators.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~' || c == '/';
}

std::string percentEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9". The unsigned
    // type keeps the table index from going negative for bytes above 127.
    for (unsigned char c : path) {
        if (isUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string localDateTime(double unixSeconds) {
    std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    ::localtime_r(&seconds, &parts);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return std::string(text, length);
}

// The absolute, lexically normal form of `path` without a trailing slash.
FileSystem::Path absoluteItem(const FileSystem::Path& path) {
    FileSystem::Path absolute = std::filesystem::absolute(path).lexically_normal();
    // "/a/b/" stays "/a/b/" when normalised and has an empty filename; its parent path is "/a/b".
    // Without this step moveToTrash would get an empty base name.
    if (absolute.filename().empty() && absolute.has_parent_path()) absolute = absolute.parent_path();
    return absolute;
}

double nowUnixSeconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec);
}

}  // namespace

FreedesktopTrash::FreedesktopTrash(FileSystem& files, Path homeTrash, uid_t user)
    : files_(files), homeTrash_(std::move(homeTrash)), user_(user) {}

FileSystem::Path FreedesktopTrash::defaultHomeTrash() {
    // Relative values are to be ignored, as the base-directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return Path(data) / "Trash";
    }
    return homeFolder() / ".local" / "share" / "Trash";
}

std::string FreedesktopTrash::trashInfo(const Path& originalPath, double unixSeconds) {
    std::string text = "[Trash Info]\nPath=";
    text.append(percentEncoded(originalPath.string()));
    text.append("\nDeletionDate=").append(localDateTime(unixSeconds)).append("\n");
    return text;
}

std::expected<FileSystem::Path, FileError> FreedesktopTrash::volumeTrash(const Path& item, std::uint64_t device) {
    // The top folder of the item's volume: the highest ancestor still on the same device.
    Path top = item.parent_path();
    // With a volume mounted at /mnt/usb, the item /mnt/usb/a/b.txt climbs from /mnt/usb/a to
    // /mnt/usb and stops there, because /mnt is on another device. The root is its own parent,
    // which ends the loop too.
    while (top.has_parent_path() && top.parent_path() != top) {
        auto parent = files_.status(top.parent_path());
        if (!parent) return std::unexpected(parent.error());
        if (parent->device != device) break;
        top = top.parent_path();
    }
    Path trash = top / (".Trash-" + std::to_string(user_));
    if (auto existing = files_.linkStatus(trash); !existing) {
        if (!existing.error().notFound()) return std::unexpected(existing.error());
        if (auto made = files_.createFolder(trash, 0700); !made) return std::unexpected(made.error());
    }
    // Someone else's folder, or a link to one, would hand them what is trashed.
    auto checked = files_.linkStatus(trash);
    if (!checked) return std::unexpected(checked.error());
    // linkStatus describes a link itself, so a link is refused even when it leads to a folder this
    // user owns.
    if (!checked->isDirectory() || checked->owner != user_) {
        return std::unexpected(FileError::refused(
            FileOperation::open,
            checked->isSymbolicLink() ? FileErrorReason::symbolicLink : FileErrorReason::notRegularFile, trash));
    }
    return trash;
}

std::expected<FreedesktopTrash::Target, FileError> FreedesktopTrash::targetFor(const Path& item,
                                                                               const FileStatus& itemStatus) {
    // Created before the device is compared, since status needs an existing folder.
    if (auto made = files_.createFolder(homeTrash_, 0700); !made) return std::unexpected(made.error());
    auto home = files_.status(homeTrash_);
    if (!home) return std::unexpected(home.error());
    // A rename cannot cross file systems, so the home trash serves only items on its own device.
    if (home->device == itemStatus.device) return Target{homeTrash_, item};
    auto trash = volumeTrash(item, itemStatus.device);
    if (!trash) return std::unexpected(trash.error());
    // The volume's record is relative to its top folder: /mnt/usb/a/b.txt is stored as "a/b.txt",
    // which still holds when the volume is mounted elsewhere.
    return Target{*trash, item.lexically_relative(trash->parent_path())};
}

std::expected<FileSystem::Path, FileError> FreedesktopTrash::moveToTrash(const Path& given) {
    Path item = absoluteItem(given);
    // Not followed: a symbolic link is trashed itself, and its target stays where it is.
    auto itemStatus = files_.linkStatus(item);
    if (!itemStatus) return std::unexpected(itemStatus.error());
    auto target = targetFor(item, *itemStatus);
    if (!target) return std::unexpected(target.error());
    Path filesFolder = target->trash / "files";
    Path infoFolder = target->trash / "info";
    for (const Path& folder : {filesFolder, infoFolder}) {
        if (auto made = files_.createFolder(folder, 0700); !made) return std::unexpected(made.error());
    }
    std::string info = trashInfo(target->recordedPath, nowUnixSeconds());
    std::string base = item.filename().string();
    for (int attempt = 1; attempt <= kMaximumNameAttempts; ++attempt) {
        // Tries "a.txt", then "a.txt.2", "a.txt.3" and so on.
        std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
        Path infoFile = infoFolder / (name + ".trashinfo");
        // Exclusive creation claims the name, so two processes trashing items of the same name
        // cannot share a record.
        auto created = files_.createExclusive(infoFile, 0600);
        if (!created) {
            if (created.error().alreadyExists()) continue;
            return std::unexpected(created.error());
        }
        auto written = (*created)->append(info);
        if (written) written = (*created)->sync();
        // Closed even after a failed write; a close error counts only when nothing failed earlier,
        // so the first cause is the one returned.
        auto closed = (*created)->close();
        if (written && !closed) written = std::unexpected(closed.error());
        if (!written) {
            (void)files_.removeFile(infoFile);
            return std::unexpected(written.error());
        }
        Path destination = filesFolder / name;
        // Must not replace: an item already in files/ under this name would be lost.
        auto moved = files_.renameNoReplace(item, destination);
        if (!moved) {
            (void)files_.removeFile(infoFile);
            // A leftover in files/ without its info file: take the next name.
            if (moved.error().alreadyExists()) continue;
            return std::unexpected(moved.error());
        }
        (void)files_.syncFolder(filesFolder);
        (void)files_.syncFolder(item.parent_path());
        // The item has already moved, so failed folder syncs do not turn the result into an error.
        return destination;
    }
    // Reached only when every attempt met a taken name; the item is still in its place.
    return std::unexpected(FileError::system(FileOperation::rename, EEXIST, item));
}

}  // namespace nolt
