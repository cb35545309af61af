/*
 * Reads, lists, publishes and deletes files in a folder that another process may change between
 * two calls made here. Existence checks are therefore only a first look: read and remove treat a
 * later not-found like absence, and publish treats a later already-exists like a file it had found
 * at the start. The bytes go through TransferDisk, while list is the one method that builds paths
 * from the inbox itself.
 */
#include "handoff/CloudHandoffFiles.h"

#include "core/base/UUID.h"
#include "handoff/CloudHandoff.h"
#include "handoff/TransferDisk.h"

namespace nolt {

std::optional<UUID> CloudHandoffFiles::captureOf(std::string_view name, std::string_view extension) {
    // The exact length is tested first, which keeps name[36] and substr(37) in range. For the
    // extension "receipt" a name must have 36 + 1 + 7 = 44 characters, so the same name with
    // ".tmp" appended has 48 and is refused.
    if (name.size() != 36 + 1 + extension.size() || name[36] != '.' || name.substr(37) != extension)
        return std::nullopt;
    return UUID::parse(name.substr(0, 36));
}

bool CloudHandoffFiles::isPresent(const Path& path) { return files_.exists(path); }

std::expected<std::string, HandoffError> CloudHandoffFiles::read(const Path& path, std::int64_t limit) {
    if (!files_.exists(path)) return handoffFailure(CloudHandoffError::downloading);
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files_, path, limit);
    if (!bytes) {
        // Taken away by the sync tool between the check and the read.
        const auto* error = std::get_if<FileError>(&bytes.error());
        // Only a not-found FileError becomes downloading; another kind of error in the variant
        // keeps its own meaning for the caller.
        if (error != nullptr && error->notFound()) return handoffFailure(CloudHandoffError::downloading);
    }
    return bytes;
}

std::expected<std::vector<CloudHandoffFiles::Path>, HandoffError> CloudHandoffFiles::list(std::string_view extension) {
    std::expected<FileStatus, FileError> status = files_.status(inbox_);
    // A status that cannot be read counts as no inbox and gives an empty list, whereas a failed
    // listing of an existing folder is reported.
    if (!status || !status->isDirectory()) return std::vector<Path>();
    std::expected<std::vector<std::string>, FileError> names = files_.listFolder(inbox_, HiddenEntries::skip);
    if (!names) return handoffFailure(names.error());
    std::vector<Path> paths;
    for (const std::string& name : *names) {
        // Filtering keeps the order listFolder gave, so the order of the result rests on that
        // call.
        if (captureOf(name, extension)) paths.push_back(inbox_ / name);
    }
    return paths;
}

namespace {

// Publishing onto a name that holds a file: done when it holds these very bytes.
std::expected<void, HandoffError> matchPublished(FileSystem& files, std::string_view bytes,
                                                 const FileSystem::Path& path) {
    std::expected<std::string, HandoffError> existing =
        TransferDisk::read(files, path, CloudHandoff::maximumEnvelopeBytes);
    if (!existing) return std::unexpected(existing.error());
    if (*existing != bytes) return handoffFailure(CloudHandoffError::conflict);
    return {};
}

}  // namespace

std::expected<void, HandoffError> CloudHandoffFiles::publish(std::string_view bytes, const Path& path) {
    if (files_.exists(path)) return matchPublished(files_, bytes, path);
    if (auto room = TransferDisk::checkStorage(files_, inbox_, bytes.size()); !room) return room;
    std::expected<void, HandoffError> written = TransferDisk::writeNew(files_, bytes, path);
    // The sync tool brought a file under the name after the look: it stays, judged as above.
    const auto* taken = written ? nullptr : std::get_if<FileError>(&written.error());
    if (taken != nullptr && taken->alreadyExists()) return matchPublished(files_, bytes, path);
    return written;
}

std::expected<void, HandoffError> CloudHandoffFiles::remove(const Path& path) {
    if (!files_.exists(path)) return {};
    std::expected<void, FileError> removed = files_.removeFile(path);
    // A file that vanished after the check is as good as removed, and the folder is still flushed
    // so that its absence is durable.
    if (!removed && !removed.error().notFound()) return handoffFailure(removed.error());
    return TransferDisk::syncDirectory(files_, inbox_);
}

std::expected<double, HandoffError> CloudHandoffFiles::modified(const Path& path) {
    std::expected<FileStatus, FileError> status = files_.linkStatus(path);
    if (!status) return handoffFailure(status.error());
    return status->modified;
}

}  // namespace nolt
