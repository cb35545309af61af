#include "core/storage/FolderDirectory.h"

#include "core/json/KnownKeys.h"
#include "core/json/SchemaVersion.h"
#include "core/model/MeetingTags.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"
#include "core/text/Normalization.h"

#include <algorithm>
#include <utility>

namespace nolt {

namespace {

const KnownKeys& folderDirectoryKeys() {
    static const KnownKeys keys{"schemaVersion", "folders"};
    return keys;
}

}  // namespace

std::vector<MeetingFolder> FolderDirectory::live() const {
    std::vector<MeetingFolder> shown;
    std::copy_if(folders.begin(), folders.end(), std::back_inserter(shown),
                 [](const MeetingFolder& folder) { return !folder.isDeleted(); });
    const Collator order = Collator::fileBrowserOrder(Locales::current());
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const MeetingFolder& a, const MeetingFolder& b) { return order(a.name, b.name); });
    return shown;
}

std::optional<MeetingFolder> FolderDirectory::folder(const UUID& id) const {
    for (const MeetingFolder& folder : folders) {
        if (folder.id == id && !folder.isDeleted()) {
            return folder;
        }
    }
    return std::nullopt;
}

std::optional<MeetingFolder> FolderDirectory::folder(std::string_view name) const {
    const std::optional<std::string> normalized = MeetingFolder::normalize(name);
    if (!normalized) {
        return std::nullopt;
    }
    const std::string key = MeetingTags::key(*normalized);
    for (MeetingFolder& folder : live()) {
        if (MeetingTags::key(folder.name) == key) {
            return std::move(folder);
        }
    }
    return std::nullopt;
}

bool FolderDirectory::hasFolder(std::string_view name, std::optional<UUID> excluding) const {
    const std::optional<MeetingFolder> found = folder(name);
    return found && (!excluding || found->id != *excluding);
}

std::optional<MeetingFolder> FolderDirectory::create(std::string_view name, std::optional<std::string> deviceID,
                                                     Timestamp at) {
    std::optional<std::string> normalized = MeetingFolder::normalize(name);
    if (!normalized || hasFolder(*normalized)) {
        return std::nullopt;
    }
    folders.emplace_back(UUID::random(), std::move(*normalized), at, at, std::move(deviceID));
    return folders.back();
}

bool FolderDirectory::rename(const UUID& id, std::string_view name, std::optional<std::string> deviceID, Timestamp at) {
    std::optional<std::string> normalized = MeetingFolder::normalize(name);
    if (!normalized || hasFolder(*normalized, id)) {
        return false;
    }
    MeetingFolder* record = liveRecord(id);
    if (!record) {
        return false;
    }
    if (Normalization::canonicallyEqual(record->name, *normalized)) {
        return true;
    }
    record->name = std::move(*normalized);
    record->modifiedAt = at;
    record->modifiedBy = std::move(deviceID);
    return true;
}

bool FolderDirectory::deleteFolder(const UUID& id, std::optional<std::string> deviceID, Timestamp at) {
    MeetingFolder* record = liveRecord(id);
    if (!record) {
        return false;
    }
    record->deletedAt = at;
    record->deletedBy = deviceID;
    record->modifiedAt = at;
    record->modifiedBy = std::move(deviceID);
    return true;
}

MeetingFolder* FolderDirectory::liveRecord(const UUID& id) {
    for (MeetingFolder& folder : folders) {
        if (folder.id == id && !folder.isDeleted()) {
            return &folder;
        }
    }
    return nullptr;
}

std::expected<FolderDirectory, JSONError> FolderDirectory::fromJSON(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::unexpected(object.error());
    }
    FolderDirectory directory;
    if (std::optional<std::int64_t> version = RecordCoding::decodeLenient<std::int64_t>(*object, "schemaVersion")) {
        directory.schemaVersion = *version;
    }
    // A "folders" value that is no list reads as no folders, not as a damaged document.
    std::expected<std::optional<RecordCoding::LossyArray<MeetingFolder>>, JSONError> stored =
        RecordCoding::readLossyArray<MeetingFolder>(*object, "folders");
    if (stored && *stored) {
        directory.folders = std::move((*stored)->records);
        directory.unreadableRecords = std::move((*stored)->unreadable);
    }
    std::expected<UnknownFields, JSONError> unknown = RecordCoding::unknownFields(element, folderDirectoryKeys());
    if (!unknown) {
        return std::unexpected(std::move(unknown.error()));
    }
    directory.unknownFields = std::move(*unknown);
    return directory;
}

void FolderDirectory::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, folderDirectoryKeys());
    RecordCoding::encodeMember(writer, "schemaVersion", std::max(schemaVersion, SchemaVersion::current));
    RecordCoding::encodeLossyArray(writer, "folders", folders, &unreadableRecords);
    writer.endObject();
}

}  // namespace nolt
