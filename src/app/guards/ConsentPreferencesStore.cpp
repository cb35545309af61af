/*
 * Holds one preferences value in memory and mirrors it to a JSON file. The setters for a single
 * field copy the current value, change that field and go through set, which alone decides whether
 * to write. The result of a write is published apart from the preferences, so a failed save does
 * not undo the change.
 */
#include "app/guards/ConsentPreferencesStore.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt {

namespace {

constexpr std::uint64_t kMaximumBytes = 1 << 20;

ConsentPreferences load(FileSystem& files, const std::filesystem::path& file) {
    const std::expected<std::string, FileError> bytes = files.readFile(file, kMaximumBytes);
    if (!bytes) return {};
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) return {};
    std::expected<ConsentPreferences, JSONError> read = ConsentPreferences::fromJSON(document->root());
    return read ? std::move(*read) : ConsentPreferences{};
}

}  // namespace

// load runs in the initialiser list and calls file(), which reads root_. Members are initialised
// in declaration order, so files_ and root_ must stay declared before preferences_.
ConsentPreferencesStore::ConsentPreferencesStore(FileSystem& files, std::filesystem::path root)
    : files_(files), root_(std::move(root)), preferences_(load(files_, file())) {}

void ConsentPreferencesStore::set(ConsentPreferences value) {
    // The value is stored before save runs, because save writes what preferences_ holds. An equal
    // value ends here, with no write and saveError left as it was.
    if (!preferences_.set(std::move(value))) return;
    const std::expected<void, FileError> saved = save();
    saveError_.set(saved ? std::nullopt : std::optional(std::string(saveFailedPrefix) + saved.error().message()));
}

void ConsentPreferencesStore::setRemindOnStart(bool remind) {
    ConsentPreferences changed = preferences_.get();
    changed.remindOnStart = remind;
    set(std::move(changed));
}

void ConsentPreferencesStore::setTemplate(std::string text) {
    ConsentPreferences changed = preferences_.get();
    changed.messageTemplate = std::move(text);
    set(std::move(changed));
}

std::expected<void, FileError> ConsentPreferencesStore::save() {
    if (std::expected<void, FileError> made = files_.createFolderDurably(root_); !made) return made;
    JSONWriter writer(JSONStyle::prettySorted);
    preferences_.get().toJSON(writer);
    const std::expected<std::string, JSONError> text = std::move(writer).finish();
    // A serialising failure is turned into a write error, so set has one error type to report.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, file()));
    return files_.replaceAtomically(file(), *text);
}

}  // namespace nolt
