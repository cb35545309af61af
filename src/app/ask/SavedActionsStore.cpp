/*
 * Keeps the list of saved actions in memory and rewrites the whole file on each change. The
 * constructor loads the file; if that fails, the store turns read-only, so a file it could not
 * understand is not overwritten. Both save and remove build a new list and hand it to persist,
 * which compares the file with the bytes last read or written before it replaces anything. Memory
 * changes only after the write has succeeded, and a failure ends up as text in the published
 * error.
 */
#include "app/ask/SavedActionsStore.h"

#include <algorithm>
#include <set>

#include "core/files/FileSystem.h"
#include "core/files/ReadableFile.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/RecordCoding.h"

namespace nolt {

namespace {

// With all set, every allowed key must be present as well. The keys are gathered in a set, so a
// repeated key cannot stand in for a missing one: "actions" twice counts as 1 of 2 and fails.
bool keysWithin(const JSONObject& object, const std::set<std::string_view>& allowed, bool all) {
    std::set<std::string_view> seen;
    for (const JSONObject::Member& member : object) {
        if (!allowed.contains(member.key)) return false;
        seen.insert(member.key);
    }
    return !all || seen.size() == allowed.size();
}

// The shape before typed decoding: exactly the envelope's and each action's keys.
bool shapeAllowed(JSONElement root) {
    static const std::set<std::string_view> envelope{"actions", "version"};
    static const std::set<std::string_view> action{"id",         "name", "instructions", "context",
                                                   "searchText", "days", "filters"};
    // These keys may be left out, but others are refused. A save writes only the names it knows,
    // so accepting a file with extra keys would lose them at the next save.
    static const std::set<std::string_view> filters{"from", "to", "templates", "speaker", "confirmedOnly"};
    std::expected<JSONObject, JSONError> top = root.object();
    if (!top || !keysWithin(*top, envelope, true)) return false;
    std::optional<JSONElement> list = top->find("actions");
    std::expected<JSONArray, JSONError> elements = list ? list->array() : std::unexpected(JSONError{});
    if (!elements) return false;
    for (JSONElement element : *elements) {
        std::expected<JSONObject, JSONError> object = element.object();
        if (!object || !keysWithin(*object, action, true)) return false;
        std::optional<JSONElement> inner = object->find("filters");
        std::expected<JSONObject, JSONError> filterObject = inner ? inner->object() : std::unexpected(JSONError{});
        if (!filterObject || !keysWithin(*filterObject, filters, false)) return false;
    }
    return true;
}

// The file's bytes, opened without following a link, so that a link put at the name after the
// path check is refused where the file is used; more than `most` bytes fail with tooLarge.
std::expected<std::string, FileError> readUnlinked(FileSystem& files, const std::filesystem::path& path,
                                                   std::uint64_t most) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> file = files.openForReading(path, SymbolicLinks::refuse);
    if (!file) return std::unexpected(file.error());
    // The one spare byte tells a file of exactly the limit from a longer one. With a limit of 4, a
    // 4 byte file leaves the fifth byte unfilled and passes; a 9 byte file fills all 5 and is
    // refused without reading the rest.
    std::string bytes(static_cast<std::size_t>(most + 1), '\0');
    std::size_t filled = 0;
    for (;;) {
        std::expected<std::size_t, FileError> got =
            (*file)->read(std::span(bytes.data() + filled, bytes.size() - filled));
        if (!got) return std::unexpected(got.error());
        // A read may return less than asked for, so the loop goes on until the file ends or the
        // buffer is full. The zero test comes first, and only then is the count added.
        if (*got == 0 || (filled += *got) == bytes.size()) break;
    }
    if (filled > most) return std::unexpected(FileError::refused(FileOperation::read, FileErrorReason::tooLarge, path));
    bytes.resize(filled);
    return bytes;
}

}  // namespace

SavedActionsStore::SavedActionsStore(FileSystem& files, std::filesystem::path root)
    : files_(files), root_(std::move(root)) {
    if (!load()) {
        canEdit_ = false;
        error.set(std::string(unloadable));
    }
}

bool SavedActionsStore::load() {
    if (linkProblem()) return false;
    // A missing file is a normal first use: the list stays empty, and loadedData_ stays unset,
    // which persist takes to mean that no file was there.
    if (!files_.exists(path())) return true;
    std::expected<std::string, FileError> bytes = readUnlinked(files_, path(), mostFileBytes);
    if (!bytes) return false;
    std::optional<std::vector<SavedAction>> list = decoded(*bytes);
    if (!list) return false;
    actions.set(std::move(*list));
    // The bytes are kept as they were on disk, not as encoded() would write them, because persist
    // compares them with the file exactly. They are moved only after decoding, which reads from
    // them.
    loadedData_ = std::move(*bytes);
    return true;
}

std::optional<std::vector<SavedAction>> SavedActionsStore::decoded(std::string_view bytes) {
    if (bytes.size() > mostFileBytes) return std::nullopt;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document || !shapeAllowed(document->root())) return std::nullopt;
    std::expected<JSONObject, JSONError> top = document->root().object();
    // The lookups are used without a test because shapeAllowed has already made sure that both
    // keys are present.
    std::expected<std::int64_t, JSONError> version = top->find("version")->int64();
    std::expected<std::vector<SavedAction>, JSONError> list =
        JSONCodec<std::vector<SavedAction>>::read(*top->find("actions"));
    if (!version || *version != 1 || !list || list->size() > mostActions) return std::nullopt;
    std::set<UUID> ids;
    std::vector<SavedAction> valid;
    for (const SavedAction& action : *list) {
        // One starter, repeated identifier or invalid action refuses the whole file. Leaving out
        // just that entry would erase it from disk at the next save.
        if (action.isStarter() || !ids.insert(action.id).second) return std::nullopt;
        std::expected<SavedAction, std::string> checked = action.validated();
        if (!checked) return std::nullopt;
        valid.push_back(std::move(*checked));
    }
    return valid;
}

std::string SavedActionsStore::encoded(const std::vector<SavedAction>& list) {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginObject();
    RecordCoding::encodeMember(writer, "actions", list);
    RecordCoding::encodeMember(writer, "version", std::int64_t{1});
    writer.endObject();
    return std::move(writer).finish().value_or("");
}

std::optional<std::string> SavedActionsStore::linkProblem() {
    for (const std::filesystem::path& at : {root_ / "local", path()}) {
        std::expected<FileStatus, FileError> status = files_.linkStatus(at);
        // A status that cannot be read, as for a file not yet made, is not a link problem; the
        // later steps deal with it.
        if (status && status->type == FileType::symbolicLink) return std::string(linked);
    }
    return std::nullopt;
}

bool SavedActionsStore::save(const SavedAction& action) {
    std::expected<SavedAction, std::string> checked = action.validated();
    std::optional<std::string> failure;
    if (!checked) {
        failure = checked.error();
    } else if (checked->isStarter()) {
        failure = std::string(starterRefused);
    } else {
        std::vector<SavedAction> list;
        for (const SavedAction& kept : actions.get()) {
            // The old version is left out and the new one appended, so an edited action moves to
            // the end of the list.
            if (kept.id != checked->id) list.push_back(kept);
        }
        list.push_back(*checked);
        // The count is taken after the old version is gone: in a full list an existing action can
        // still be edited, while a new one is refused.
        failure = list.size() > mostActions ? std::optional<std::string>(tooMany) : persist(std::move(list));
    }
    const bool stored = !failure;
    if (failure) error.set(std::move(failure));
    return stored;
}

void SavedActionsStore::remove(const UUID& id) {
    std::vector<SavedAction> list;
    for (const SavedAction& kept : actions.get()) {
        if (kept.id != id) list.push_back(kept);
    }
    if (std::optional<std::string> failure = persist(std::move(list))) error.set(std::move(failure));
}

// Returns the failure text, or nothing once the list is on disk. The checks run before the folder
// is made, so a refused change leaves the disk as it was.
std::optional<std::string> SavedActionsStore::persist(std::vector<SavedAction> list) {
    if (!canEdit_) return std::string(readOnly);
    if (std::optional<std::string> problem = linkProblem()) return problem;
    if (files_.exists(path())) {
        std::expected<std::string, FileError> current = readUnlinked(files_, path(), mostFileBytes);
        if (!current && current.error().reason == FileErrorReason::symbolicLink) return std::string(linked);
        if (!current && current.error().reason != FileErrorReason::tooLarge) return current.error().message();
        // The only read error that gets this far is a file over the limit. Load accepts no such
        // file, so it must have changed since, as it must have if a file exists where none was
        // loaded.
        if (!current || !loadedData_ || *loadedData_ != *current) return std::string(changedElsewhere);
    } else if (loadedData_) {
        return std::string(changedElsewhere);
    }
    std::string bytes = encoded(list);
    // Load refuses a file over this limit, so writing one would leave the actions unreadable at
    // the next start.
    if (bytes.size() > mostFileBytes) return std::string(tooLarge);
    // "local" is opened without following a link and written through that descriptor, so a
    // link put in its place after any check here cannot take the file elsewhere; the rename
    // over the name replaces a link there, never its target.
    std::expected<void, FileError> made = files_.createFolderDurably(root_ / "local", FileModes::privateFolder, root_);
    // A failure to make the folder is carried into the same result as a failure to open it, so the
    // one test below handles both.
    std::expected<OpenFolder, FileError> local =
        made ? files_.openFolder(root_ / "local") : std::expected<OpenFolder, FileError>(std::unexpected(made.error()));
    if (!local) {
        return local.error().reason == FileErrorReason::symbolicLink ? std::string(linked) : local.error().message();
    }
    if (std::expected<void, FileError> written = files_.replaceAtomicallyIn(*local, path().filename().string(), bytes);
        !written) {
        return written.error().message();
    }
    // The new bytes become the basis for the next comparison; without this, the store would take
    // its own write for a change made elsewhere.
    loadedData_ = std::move(bytes);
    actions.set(std::move(list));
    error.set(std::nullopt);
    return std::nullopt;
}

}  // namespace nolt
