/*
 * Holds pinned questions and dismissed notices as a plain value and moves them to and from a JSON
 * file. Pinning and looking up share one matching rule, so a question pinned in one spelling is
 * found in another. Loading and saving are tied by a flag: load() notes that an existing file
 * could not be used, and the next save() sets that file aside before writing. load() must
 * therefore run before the first save().
 */
#include "app/ask/LibraryAskPreferences.h"

#include <algorithm>

#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// A preferences file is a few kilobytes; anything far larger is not one.
constexpr std::uint64_t kMostFileBytes = 4 * 1024 * 1024;

// The caller passes text already trimmed and case-folded. Filters count too: the same words with
// other filters are another question.
bool sameQuestion(const SavedLibraryQuestion& saved, const std::string& folded, const AskFilters& filters) {
    return saved.filters == filters && CaseMapping::caseFolded(saved.text) == folded;
}

}  // namespace

std::expected<SavedLibraryQuestion, JSONError> SavedLibraryQuestion::fromJSON(JSONElement element) {
    RecordReader reader(element);
    SavedLibraryQuestion question;
    reader.required("filters", question.filters);
    reader.required("id", question.id);
    reader.required("savedAt", question.savedAt);
    reader.required("text", question.text);
    // The reads above return nothing to check; finish() gives either the filled question or the
    // error.
    return std::move(reader).finish(std::move(question));
}

void SavedLibraryQuestion::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "filters", filters);
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "savedAt", savedAt);
    RecordCoding::encodeMember(writer, "text", text);
    writer.endObject();
}

void LibraryAskPreferences::pin(std::string_view text, const AskFilters& filters, Timestamp now) {
    const std::string trimmed(Whitespace::trimmed(text));
    if (trimmed.empty()) return;
    const std::string folded = CaseMapping::caseFolded(trimmed);
    // Removing the match before inserting makes a repeated pin move to the front with a new id,
    // date and spelling: pinning "budget" after "Budget" leaves only "budget".
    std::erase_if(savedQuestions,
                  [&](const SavedLibraryQuestion& saved) { return sameQuestion(saved, folded, filters); });
    savedQuestions.insert(
        savedQuestions.begin(),
        SavedLibraryQuestion{.id = UUID::random(), .text = trimmed, .filters = filters, .savedAt = now});
    // New entries go in at the front, so shrinking 21 to 20 cuts the one pinned longest ago.
    if (savedQuestions.size() > mostSavedQuestions) savedQuestions.resize(mostSavedQuestions);
}

const SavedLibraryQuestion* LibraryAskPreferences::pinned(std::string_view text, const AskFilters& filters) const {
    const std::string folded = CaseMapping::caseFolded(Whitespace::trimmed(text));
    const auto found =
        std::find_if(savedQuestions.begin(), savedQuestions.end(),
                     [&](const SavedLibraryQuestion& saved) { return sameQuestion(saved, folded, filters); });
    return found == savedQuestions.end() ? nullptr : &*found;
}

std::expected<LibraryAskPreferences, JSONError> LibraryAskPreferences::fromJSON(JSONElement element) {
    RecordReader reader(element);
    LibraryAskPreferences preferences;
    reader.required("offDeviceNoticeDismissed", preferences.offDeviceNoticeDismissed);
    reader.required("savedQuestions", preferences.savedQuestions);
    return std::move(reader).finish(std::move(preferences));
}

void LibraryAskPreferences::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "offDeviceNoticeDismissed", offDeviceNoticeDismissed);
    RecordCoding::encodeMember(writer, "savedQuestions", savedQuestions);
    writer.endObject();
}

LibraryAskPreferencesFile::LibraryAskPreferencesFile(FileSystem& files, std::filesystem::path root)
    : files_(files), root_(std::move(root)) {}

std::filesystem::path LibraryAskPreferencesFile::path() const { return root_ / "local" / "ask.json"; }
std::filesystem::path LibraryAskPreferencesFile::asidePath() const { return root_ / "local" / "ask.json.unreadable"; }

LibraryAskPreferences LibraryAskPreferencesFile::load() {
    keepUnreadable_ = false;
    // A missing file is the ordinary first start: the flag stays down and the next save has
    // nothing to move.
    if (!files_.exists(path())) return {};
    std::expected<std::string, FileError> bytes = files_.readFile(path(), kMostFileBytes);
    if (bytes) {
        std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
        if (document) {
            std::expected<LibraryAskPreferences, JSONError> decoded = LibraryAskPreferences::fromJSON(document->root());
            if (decoded) return std::move(*decoded);
        }
    }
    // Reached when reading, parsing or decoding failed. A file over the size limit counts as a
    // failed read, so it is kept as well.
    keepUnreadable_ = true;
    return {};
}

std::expected<void, FileError> LibraryAskPreferencesFile::save(const LibraryAskPreferences& preferences) {
    // The folder comes first because everything below works inside it; on failure the flag is
    // untouched and a later save still moves the old file.
    if (std::expected<void, FileError> made =
            files_.createFolderDurably(root_ / "local", FileModes::privateFolder, root_);
        !made) {
        return made;
    }
    // Written through the opened "local", so a link put in its place meanwhile is never followed.
    std::expected<OpenFolder, FileError> local = files_.openFolder(root_ / "local");
    if (!local) return std::unexpected(local.error());
    if (keepUnreadable_) {
        std::expected<void, FileError> moved =
            files_.renameIn(*local, path().filename().string(), asidePath().filename().string());
        // A file that has vanished since load() leaves nothing to keep, so the save goes on.
        // Another failure stops it here, before the old contents are replaced, and the flag stays
        // up for the next try.
        if (!moved && !moved.error().notFound()) return moved;
    }
    // Lowered once the old file is out of the way; otherwise the next save would move the good
    // file just written over the one kept aside.
    keepUnreadable_ = false;
    JSONWriter writer(JSONStyle::prettySorted);
    preferences.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    return files_.replaceAtomicallyIn(*local, path().filename().string(), text.value_or("{}"));
}

}  // namespace nolt
