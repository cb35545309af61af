/*
 * Reads and writes the snapshot of a meeting's title and note texts as a JSON object. The texts
 * pass through as they are, with no trimming or cutting, so a snapshot that is read and written
 * again still compares equal to the texts it recorded.
 */
#include "core/model/NoteSyncBase.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<NoteSyncBase, JSONError> NoteSyncBase::fromJSON(JSONElement element) {
    RecordReader reader(element);
    NoteSyncBase base;
    reader.required("revision", base.revision);
    reader.required("syncedAt", base.syncedAt);
    reader.required("title", base.title);
    reader.required("roughNotes", base.roughNotes);
    reader.required("enhancedNotes", base.enhancedNotes);
    // The one member that may be missing; absence stays distinct from an empty text.
    reader.optional("transcriptEdits", base.transcriptEdits);
    return std::move(reader).finish(std::move(base));
}

void NoteSyncBase::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "revision", revision);
    encodeMember(writer, "syncedAt", syncedAt);
    encodeMember(writer, "title", title);
    encodeMember(writer, "roughNotes", roughNotes);
    encodeMember(writer, "enhancedNotes", enhancedNotes);
    encodeMember(writer, "transcriptEdits", transcriptEdits);
    writer.endObject();
}

}  // namespace nolt
