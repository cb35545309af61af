/*
 * Stores the import settings as one small JSON object and reads them back. Loading never reports
 * an error: whatever goes wrong, the caller gets the defaults. Saving returns its error, so the
 * caller can show it. The member names in load() and save() must stay the same, or saved settings
 * are lost.
 */
#include "app/importcenter/ImportPreferences.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

// The file holds four values; anything far larger is not this file.
constexpr std::uint64_t kMaximumBytes = 1 << 20;

}  // namespace

std::filesystem::path ImportPreferences::location(const std::filesystem::path& library) {
    return library / "local" / "import-preferences.json";
}

ImportPreferences ImportPreferences::load(const std::filesystem::path& path, FileSystem& files) {
    std::expected<std::string, FileError> bytes = files.readFile(path, kMaximumBytes);
    if (!bytes) return {};
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) return {};
    ImportPreferences read;
    RecordReader reader(document->root());
    // The results are not checked one by one; finish() decides for the record as a whole, so one
    // bad member discards the others too.
    reader.required("watchEnabled", read.watchEnabled);
    reader.optional("watchedFolderPath", read.watchedFolderPath);
    reader.optional("watchBaseline", read.watchBaseline);
    reader.required("processAfterImport", read.processAfterImport);
    std::expected<ImportPreferences, JSONError> finished = std::move(reader).finish(std::move(read));
    return finished ? *finished : ImportPreferences{};
}

std::expected<void, FileError> ImportPreferences::save(const std::filesystem::path& path, FileSystem& files) const {
    if (std::expected<void, FileError> made = files.createFolderDurably(path.parent_path()); !made) return made;
    JSONWriter writer;
    writer.beginObject();
    RecordCoding::encodeMember(writer, "watchEnabled", watchEnabled);
    RecordCoding::encodeMember(writer, "watchedFolderPath", watchedFolderPath);
    RecordCoding::encodeMember(writer, "watchBaseline", watchBaseline);
    RecordCoding::encodeMember(writer, "processAfterImport", processAfterImport);
    writer.endObject();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // A JSON failure has no FileError of its own, so it is passed on as a failed write with
    // EINVAL. The file on disk is still untouched here.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, path));
    return files.replaceAtomically(path, *text);
}

}  // namespace nolt
