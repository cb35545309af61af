/*
 * Keeps the time and path of the last backup in a small JSON file inside the library. Loading
 * turns every failure into an empty status, whereas saving reports its errors to the caller.
 */
#include "core/retention/LibraryBackupStatus.h"

#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

constexpr std::uint64_t kMaximumFileBytes = 64 * 1024;

}  // namespace

LibraryBackupStatus::Path LibraryBackupStatus::url(const Path& libraryRoot) {
    return libraryRoot / "local" / "backup-status.json";
}

// Both keys are optional, so an empty object reads as a status without a backup.
std::expected<LibraryBackupStatus, JSONError> LibraryBackupStatus::fromJSON(JSONElement element) {
    RecordReader reader(element);
    LibraryBackupStatus status;
    reader.optional("lastBackupAt", status.lastBackupAt);
    reader.optional("lastBackupPath", status.lastBackupPath);
    return std::move(reader).finish(std::move(status));
}

void LibraryBackupStatus::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "lastBackupAt", lastBackupAt);
    RecordCoding::encodeMember(writer, "lastBackupPath", lastBackupPath);
    writer.endObject();
}

// A missing, unreadable or malformed file gives the same result as no backup so far; callers
// cannot tell these apart.
LibraryBackupStatus LibraryBackupStatus::load(FileSystem& files, const Path& libraryRoot) {
    auto bytes = files.readFile(url(libraryRoot), kMaximumFileBytes);
    if (!bytes) return {};
    auto document = JSONDocument::parse(*bytes);
    if (!document) return {};
    return fromJSON(document->root()).value_or(LibraryBackupStatus());
}

std::expected<void, FileError> LibraryBackupStatus::save(FileSystem& files, const Path& libraryRoot) const {
    Path file = url(libraryRoot);
    // The "local" folder may not exist yet, and the replacement below needs it.
    if (auto made = files.createFolder(file.parent_path()); !made) return made;
    JSONWriter writer(JSONStyle::compact);
    toJSON(writer);
    auto text = std::move(writer).finish();
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, file));
    // The whole file is replaced, so both members must hold the values to keep.
    return files.replaceAtomically(file, *text);
}

}  // namespace nolt
