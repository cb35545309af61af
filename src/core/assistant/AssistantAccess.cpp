/*
 * Keeps a yes-or-no setting in a small JSON document in the library's local folder. Reading goes
 * through a byte limit, a parse and a check of three keys, and a step that does not succeed yields
 * false. Writing makes the folder, encodes the same three keys and swaps the file in, so the key
 * names must stay the same on both sides.
 */
#include "core/assistant/AssistantAccess.h"

#include "core/assistant/AssistantFiles.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt::AssistantAccess {

std::filesystem::path url(const std::filesystem::path& root) {
    return AssistantFiles::localFolder(root) / "assistant-access.json";
}

bool allowsChanges(const std::filesystem::path& root, FileSystem& files) {
    const std::optional<std::string> bytes =
        AssistantFiles::readBounded(files, url(root), AssistantFiles::kMaximumAccessFileBytes);
    if (!bytes) {
        return false;
    }
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) {
        return false;
    }
    std::int64_t schemaVersion = 0;
    bool allow = false;
    Timestamp changedAt;
    RecordReader reader(document->root());
    reader.required("schemaVersion", schemaVersion);
    reader.required("allowChanges", allow);
    reader.required("changedAt", changedAt);
    // The reader's failure is asked for only after all three keys, because `allow` may already be
    // true by then: a document with allowChanges true but no changedAt still gives false. The
    // schema version has to be readable, but its number is not compared.
    return !reader.failed() && allow;
}

[[nodiscard]] std::expected<void, FileError> setAllowsChanges(bool allow, const std::filesystem::path& root,
                                                              Timestamp at, FileSystem& files) {
    if (auto created = AssistantFiles::createPrivateFolder(files, root, AssistantFiles::localFolder(root)); !created) {
        return created;
    }
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", std::int64_t{1});
    RecordCoding::encodeMember(writer, "allowChanges", allow);
    RecordCoding::encodeMember(writer, "changedAt", at);
    writer.endObject();
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) {
        // Only a non-finite time can fail this document; the file stays as it was.
        return std::unexpected(FileError::system(FileOperation::write, EINVAL, url(root)));
    }
    // Written through "local" opened without following a link, so a link put in its place after
    // the folder was checked cannot take the switch elsewhere.
    std::expected<OpenFolder, FileError> local = files.openFolder(AssistantFiles::localFolder(root));
    if (!local) {
        return std::unexpected(local.error());
    }
    // Only the file name is passed, since it is looked up relative to the folder opened above.
    return files.replaceAtomicallyIn(*local, url(root).filename().string(), *bytes);
}

}  // namespace nolt::AssistantAccess
