/*
 * Reads a folder record from JSON, writes it back and brings folder names into normal form.
 * fromJSON sends the stored name through normalize, while the constructor keeps the name it is
 * given, so a new caller has to normalise first. Both coding directions share one key set, which
 * decides what counts as an unknown field.
 */
#include "core/storage/MeetingFolder.h"

#include "core/json/KnownKeys.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <utility>

namespace nolt {

namespace {

// A new member of the record needs its key here too; otherwise reading would also keep it among
// the unknown fields.
const KnownKeys& meetingFolderKeys() {
    static const KnownKeys keys{"id", "name", "createdAt", "modifiedAt", "modifiedBy", "deletedAt", "deletedBy"};
    return keys;
}

}  // namespace

MeetingFolder::MeetingFolder(UUID id, std::string name, Timestamp createdAt, std::optional<Timestamp> modifiedAt,
                             std::optional<std::string> modifiedBy)
    : id(id), name(std::move(name)), createdAt(createdAt), modifiedAt(modifiedAt.value_or(createdAt)),
      modifiedBy(std::move(modifiedBy)) {}

std::optional<std::string> MeetingFolder::normalize(std::string_view name) {
    const std::string collapsed = Whitespace::collapsed(name);
    if (collapsed.empty()) {
        return std::nullopt;
    }
    // Cuts by grapheme, so a letter with a combining accent is not split. Collapsing comes first,
    // so 90 spaces before "A" use up none of the limit.
    return std::string(Graphemes::prefix(collapsed, maximumNameLength));
}

std::expected<MeetingFolder, JSONError> MeetingFolder::fromJSON(JSONElement element) {
    RecordReader reader(element);
    MeetingFolder folder;
    reader.required("id", folder.id);
    std::optional<std::string> storedName;
    reader.optional("name", storedName);
    // An absent name becomes "", which normalize turns into nothing, and the outer value_or
    // supplies the fallback.
    folder.name = normalize(storedName.value_or("")).value_or(std::string(untitledName));
    reader.lenient("createdAt", folder.createdAt, Timestamp());
    // Needs createdAt read first, as it is the fallback.
    reader.lenient("modifiedAt", folder.modifiedAt, folder.createdAt);
    reader.lenient("modifiedBy", folder.modifiedBy);
    reader.lenient("deletedAt", folder.deletedAt);
    reader.lenient("deletedBy", folder.deletedBy);
    reader.unknownFields(meetingFolderKeys(), folder.unknownFields);
    return std::move(reader).finish(std::move(folder));
}

void MeetingFolder::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, meetingFolderKeys());
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "name", name);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    RecordCoding::encodeMember(writer, "modifiedAt", modifiedAt);
    RecordCoding::encodeMember(writer, "modifiedBy", modifiedBy);
    RecordCoding::encodeMember(writer, "deletedAt", deletedAt);
    RecordCoding::encodeMember(writer, "deletedBy", deletedBy);
    writer.endObject();
}

}  // namespace nolt
