// The library's folder list, the document "folders.json": every folder, deleted ones included,
// in stored order, with the keys and list elements this version cannot read kept for writing
// back. Names are compared by their comparison key (MeetingTags::key: case- and
// diacritic-insensitive), so no two live folders share a name in that sense; the operations
// below keep that rule and report a refusal by their result, leaving the document unchanged.
// The repository reads and writes the file (MeetingRepository::loadFolders, writeFolders).
//
// Reading fails only when the document is not an object. "schemaVersion" reads as 2 when it is
// missing or not a whole number; "folders" is read element by element (an element that cannot
// be read is kept verbatim), and holds nothing when it is missing or not a list; other keys are
// kept. Writing: the kept keys, "schemaVersion" as at least 2, then "folders": the folders, then
// the kept elements.
//
// A plain value owned by its caller (the meeting store, on its thread).
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/storage/MeetingFolder.h"
#include "core/storage/StorageDefaults.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct FolderDirectory {
    std::int64_t schemaVersion = StorageDefaults::FolderDirectory::schemaVersion;
    std::vector<MeetingFolder> folders;
    UnknownFields unknownFields;
    // Elements of the stored "folders" list that could not be read as folders.
    std::vector<JSONValue> unreadableRecords;

    // The live folders sorted stably by name in the order of the file browser for the user's
    // locale (case-insensitive, digit runs by their value).
    std::vector<MeetingFolder> live() const;

    // The first live record with this identifier.
    std::optional<MeetingFolder> folder(const UUID& id) const;
    // The first live folder, in display order, whose name has the key of the normalised `name`;
    // nothing when nothing remains of `name`.
    std::optional<MeetingFolder> folder(std::string_view name) const;
    // Whether `name` is taken by a live folder other than `excluding`.
    bool hasFolder(std::string_view name, std::optional<UUID> excluding = std::nullopt) const;

    // Appends a new folder with the normalised name; nothing for a blank or taken name.
    std::optional<MeetingFolder> create(std::string_view name, std::optional<std::string> deviceID, Timestamp at);
    // True when the live folder `id` now bears the normalised `name` (stamped only when it
    // changed); false for a blank or taken name or a missing or deleted folder.
    bool rename(const UUID& id, std::string_view name, std::optional<std::string> deviceID, Timestamp at);
    // Marks the live folder `id` deleted; false when there is none.
    bool deleteFolder(const UUID& id, std::optional<std::string> deviceID, Timestamp at);

    [[nodiscard]] static std::expected<FolderDirectory, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const FolderDirectory&) const = default;

private:
    MeetingFolder* liveRecord(const UUID& id);
};

}  // namespace nolt
