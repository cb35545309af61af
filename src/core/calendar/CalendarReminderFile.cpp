/*
 * Loads the reminder members into a map when constructed, answers lookups from that map, and
 * rewrites the whole file from it on every change. The disk is not read again after construction,
 * so the next write replaces whatever another writer put there meanwhile.
 */
#include "core/calendar/CalendarReminderFile.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

#include <cerrno>

namespace nolt {

namespace {

std::filesystem::path filePath(const std::filesystem::path& libraryRoot) {
    return libraryRoot / "local" / std::string(CalendarReminderFile::fileName);
}

}  // namespace

CalendarReminderFile::CalendarReminderFile(FileSystem& files, std::filesystem::path libraryRoot)
    : files_(&files), libraryRoot_(std::move(libraryRoot)) {
    const std::expected<std::string, FileError> bytes = files_->readFile(filePath(libraryRoot_), maximumBytes);
    // A missing file ends here too, with no members, like any other failed read.
    if (!bytes) return;
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) return;
    JSONValue root = document->root().toValue();
    if (JSONValue::Object* object = root.object()) members_ = std::move(*object);
}

// The pointer leads into members_: use or copy the value before the next setMember, which may
// replace or erase it.
const JSONValue* CalendarReminderFile::member(std::string_view key) const {
    const auto found = members_.find(key);
    return found == members_.end() ? nullptr : &found->second;
}

std::expected<void, FileError> CalendarReminderFile::setMember(std::string_view key, std::optional<JSONValue> value) {
    if (value) {
        members_.insert_or_assign(std::string(key), std::move(*value));
    } else if (const auto found = members_.find(key); found != members_.end()) {
        members_.erase(found);
    }
    if (!files_) return {};
    const std::filesystem::path path = filePath(libraryRoot_);
    const std::expected<std::string, JSONError> text = JSONWriter::write(JSONValue(members_), JSONStyle::compact);
    // JSONError has no place in the return type, so a failed encoding is reported as a write error
    // with EINVAL. The file on disk is still untouched at this point.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, path));
    if (std::expected<void, FileError> made =
            files_->createFolderDurably(path.parent_path(), FileModes::privateFolder, libraryRoot_);
        !made) {
        return made;
    }
    return files_->replaceAtomically(path, *text, 0600);
}

}  // namespace nolt
