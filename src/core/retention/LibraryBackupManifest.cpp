/*
 * Turns a backup's record into JSON and back, and derives its tallies from the file list. toJSON
 * writes the stored counts as they stand, so countFiles has to run after the last change to the
 * list and before encoding for them to match it. Reading goes through a RecordReader, whose finish
 * gives either the filled value or the error.
 */
#include "core/retention/LibraryBackupManifest.h"

#include "core/json/RecordReader.h"

#include <ranges>
#include <string_view>

namespace nolt {

namespace {

// The non-empty slash-separated parts of `path`, when there are exactly three.
bool isMeetingFile(std::string_view path, std::string_view name) {
    // Empty parts are dropped, so "meetings//a/meeting.json" matches just as
    // "meetings/a/meeting.json" does. "meetings/a/b/meeting.json" is refused at its fourth part.
    std::vector<std::string_view> parts;
    for (auto part : std::views::split(path, '/')) {
        if (!part.empty()) parts.emplace_back(part.begin(), part.end());
        if (parts.size() > 3) return false;
    }
    return parts.size() == 3 && parts[0] == "meetings" && parts[2] == name;
}

}  // namespace

std::expected<LibraryBackupManifest::File, JSONError> LibraryBackupManifest::File::fromJSON(JSONElement element) {
    RecordReader reader(element);
    File file;
    reader.required("path", file.path);
    reader.required("size", file.size);
    reader.required("sha256", file.sha256);
    return std::move(reader).finish(std::move(file));
}

void LibraryBackupManifest::File::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "path", path);
    RecordCoding::encodeMember(writer, "size", size);
    RecordCoding::encodeMember(writer, "sha256", sha256);
    writer.endObject();
}

void LibraryBackupManifest::countFiles() {
    // Starting from zero lets the method run again after the list changed. With
    // "meetings/a/meeting.json" of 100 bytes and "meetings/b/tombstone.json" of 20, the result is
    // 1, 1 and 120. A folder holding both files raises both counts.
    meetingCount = 0;
    deletedMeetingCount = 0;
    totalBytes = 0;
    for (const File& file : files) {
        if (isMeetingFile(file.path, "meeting.json")) ++meetingCount;
        if (isMeetingFile(file.path, "tombstone.json")) ++deletedMeetingCount;
        totalBytes += file.size;
    }
}

// Values are taken as written: the kind and versions are not compared with the constants here, and
// the counts are not recomputed from the files. A missing required key ends in an error, not in
// the member's default.
std::expected<LibraryBackupManifest, JSONError> LibraryBackupManifest::fromJSON(JSONElement element) {
    RecordReader reader(element);
    LibraryBackupManifest manifest;
    reader.required("kind", manifest.kind);
    reader.required("backupFormatVersion", manifest.backupFormatVersion);
    reader.required("schemaVersion", manifest.schemaVersion);
    reader.required("createdAt", manifest.createdAt);
    reader.optional("appVersion", manifest.appVersion);
    reader.optional("appBuild", manifest.appBuild);
    reader.required("meetingCount", manifest.meetingCount);
    reader.required("deletedMeetingCount", manifest.deletedMeetingCount);
    reader.required("totalBytes", manifest.totalBytes);
    reader.required("files", manifest.files);
    return std::move(reader).finish(std::move(manifest));
}

void LibraryBackupManifest::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "kind", kind);
    RecordCoding::encodeMember(writer, "backupFormatVersion", backupFormatVersion);
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    RecordCoding::encodeMember(writer, "appVersion", appVersion);
    RecordCoding::encodeMember(writer, "appBuild", appBuild);
    RecordCoding::encodeMember(writer, "meetingCount", meetingCount);
    RecordCoding::encodeMember(writer, "deletedMeetingCount", deletedMeetingCount);
    RecordCoding::encodeMember(writer, "totalBytes", totalBytes);
    RecordCoding::encodeMember(writer, "files", files);
    writer.endObject();
}

std::string LibraryBackupManifest::encoded() const {
    // This style sorts the keys, so the order of the calls in toJSON does not show in the text.
    JSONWriter writer(JSONStyle::prettySorted);
    toJSON(writer);
    // Every member is a text, an integer or a finite time: the writer cannot refuse them.
    return std::move(writer).finish().value_or(std::string());
}

}  // namespace nolt
