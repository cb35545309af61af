/*
 * Finds this installation's identifier in "device.json" or makes a new one, and stores a new one
 * in a separate step. read never writes: it returns the record text still to be kept, which the
 * caller hands to keep. No text is returned when the identifier was already stored or when the
 * file could not be read for a passing reason.
 */
#include "core/model/DeviceIdentity.h"

#include "core/base/UUID.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

#include <optional>

namespace nolt::DeviceIdentity {

namespace {

// Far more than a record needs; a larger file is not a record.
constexpr std::uint64_t kMaximumFileBytes = 64 * 1024;

// Bad JSON, a missing key and an empty identifier all give the same empty result, which read takes
// as having no identity yet.
std::optional<std::string> storedIdentifier(std::string_view content) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(content);
    if (!document) {
        return std::nullopt;
    }
    std::expected<Record, JSONError> record = Record::fromJSON(document->root());
    if (!record || record->deviceID.empty()) {
        return std::nullopt;
    }
    return std::move(record->deviceID);
}

// The file's content does not hold the identity: missing, too large or not a regular file.
bool isAbsentOrUnusable(const FileError& error) {
    // Only these errors allow a new identity to be stored; any other may hide a valid file.
    return error.notFound() || error.reason == FileErrorReason::tooLarge ||
           error.reason == FileErrorReason::notRegularFile;
}

}  // namespace

std::expected<Record, JSONError> Record::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Record record;
    reader.required("deviceID", record.deviceID);
    reader.required("createdAt", record.createdAt);
    return std::move(reader).finish(std::move(record));
}

void Record::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "deviceID", deviceID);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    writer.endObject();
}

Read read(FileSystem& files, const Clock& clock, const std::filesystem::path& localDirectory) {
    std::expected<std::string, FileError> content = files.readFile(localDirectory / "device.json", kMaximumFileBytes);
    if (content) {
        // Content that holds no usable record falls through to the new identity below, just as a
        // missing file does.
        if (std::optional<std::string> identifier = storedIdentifier(*content)) {
            return {.deviceID = std::move(*identifier), .unkept = std::nullopt};
        }
    } else if (!isAbsentOrUnusable(content.error())) {
        // The stored identity may still be intact, so this one is temporary and nothing is offered
        // for keeping.
        return {.deviceID = UUID::random().text(), .unkept = std::nullopt};
    }

    const Record record{.deviceID = UUID::random().text(), .createdAt = clock.now()};
    JSONWriter writer(JSONStyle::compact);
    record.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // If the record cannot be written as JSON, the identifier still serves this run without being
    // kept.
    return {.deviceID = record.deviceID, .unkept = text ? std::optional(std::move(*text)) : std::nullopt};
}

void keep(FileSystem& files, const std::filesystem::path& localDirectory, const std::string& text) {
    // The folder has to exist before the file is placed in it; without it the write is skipped.
    if (files.createFolderDurably(localDirectory, FileModes::privateFolder, localDirectory.parent_path())) {
        (void)files.replaceAtomically(localDirectory / "device.json", text);
    }
}

}  // namespace nolt::DeviceIdentity
