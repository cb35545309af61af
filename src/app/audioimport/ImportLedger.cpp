/*
 * Converts the ledger to and from JSON, loads and saves it, and looks up hashes of files read
 * before. Reading goes from bytes to a parsed document to typed records, and saving runs the other
 * way. Each fromJSON() and its toJSON() share their key names, so a key must change in both.
 * Failures while loading end in an empty ledger, whereas failures while saving are returned.
 */
#include "app/audioimport/ImportLedger.h"

#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

// A ledger is small; one far larger than any real one is not read.
constexpr std::uint64_t kMaximumLedgerBytes = 64ull << 20;

// Searches by way of viaText(), so the stored names are written down once. A new Via must also
// join this list, or its saved name will not be read back.
std::optional<ImportLedger::Via> viaNamed(std::string_view text) {
    using Via = ImportLedger::Via;
    for (Via via : {Via::drop, Via::watchedFolder, Via::picker, Via::device}) {
        if (ImportLedger::viaText(via) == text) return via;
    }
    return std::nullopt;
}

}  // namespace

// These names are the stored form: changing one makes entries saved under the old name unreadable.
std::string_view ImportLedger::viaText(Via via) {
    switch (via) {
        case Via::drop: return "drop";
        case Via::watchedFolder: return "watchedFolder";
        case Via::picker: return "picker";
        case Via::device: return "device";
    }
    return "";
}

std::expected<ImportLedger::Entry, JSONError> ImportLedger::Entry::fromJSON(JSONElement element) {
    Entry entry;
    RecordReader reader(element);
    reader.required("sha256", entry.sha256);
    reader.required("meetingID", entry.meetingID);
    reader.required("originalName", entry.originalName);
    reader.required("importedAt", entry.importedAt);
    // Skipped once an earlier member has failed, so that finish() deals with that failure instead
    // of one about "via" taking its place.
    if (!reader.failed()) {
        std::optional<JSONElement> via = reader.object().find("via");
        if (!via) return std::unexpected(JSONError{.code = JSONError::Code::missing, .path = "via"});
        // An unknown name fails the entry; it does not fall back to the default picker.
        std::expected<Via, JSONError> named = RecordCoding::decodeNamedValue<Via>(*via, viaNamed, "a way of import");
        if (!named) return std::unexpected(named.error());
        entry.via = *named;
    }
    reader.optional("enhancedCopyName", entry.enhancedCopyName);
    reader.optional("enhancedCopyOf", entry.enhancedCopyOf);
    return std::move(reader).finish(std::move(entry));
}

void ImportLedger::Entry::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "sha256", sha256);
    RecordCoding::encodeMember(writer, "meetingID", meetingID);
    RecordCoding::encodeMember(writer, "originalName", originalName);
    RecordCoding::encodeMember(writer, "importedAt", importedAt);
    writer.key("via");
    writer.string(viaText(via));
    RecordCoding::encodeMember(writer, "enhancedCopyName", enhancedCopyName);
    RecordCoding::encodeMember(writer, "enhancedCopyOf", enhancedCopyOf);
    writer.endObject();
}

std::expected<ImportLedger::KnownFile, JSONError> ImportLedger::KnownFile::fromJSON(JSONElement element) {
    KnownFile file;
    RecordReader reader(element);
    reader.required("size", file.size);
    reader.required("modifiedAt", file.modifiedAt);
    reader.required("sha256", file.sha256);
    return std::move(reader).finish(std::move(file));
}

void ImportLedger::KnownFile::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "size", size);
    RecordCoding::encodeMember(writer, "modifiedAt", modifiedAt);
    RecordCoding::encodeMember(writer, "sha256", sha256);
    writer.endObject();
}

std::expected<ImportLedger, JSONError> ImportLedger::fromJSON(JSONElement element) {
    ImportLedger ledger;
    RecordReader reader(element);
    // A map a version of the app did not write, or wrote as null, is empty; the others stay.
    reader.defaulted("schemaVersion", ledger.schemaVersion);
    reader.defaulted("entries", ledger.entries);
    reader.defaulted("knownFiles", ledger.knownFiles);
    // Starting from an empty object lets a ledger without this member pass the object test below.
    JSONValue captures = JSONValue(JSONValue::Object{});
    reader.defaulted("captureImports", captures);
    if (!reader.failed()) {
        // A list, text or number here fails the whole ledger, which load() then turns into an
        // empty one.
        if (!captures.object()) return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch});
        ledger.captureImports = *captures.object();
    }
    return std::move(reader).finish(std::move(ledger));
}

void ImportLedger::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    RecordCoding::encodeMember(writer, "entries", entries);
    RecordCoding::encodeMember(writer, "knownFiles", knownFiles);
    writer.key("captureImports");
    // Written back as it was read, so the recorder import's data survives a load and save.
    writer.value(JSONValue(captureImports));
    writer.endObject();
}

// Too large, unreadable, malformed and wrongly typed all give the same empty ledger; a caller
// cannot tell them from a first run.
ImportLedger ImportLedger::load(const std::filesystem::path& path, FileSystem& files) {
    std::expected<std::string, FileError> bytes = files.readFile(path, kMaximumLedgerBytes);
    if (!bytes) return {};
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) return {};
    std::expected<ImportLedger, JSONError> ledger = fromJSON(document->root());
    return ledger ? std::move(*ledger) : ImportLedger{};
}

std::expected<void, FileError> ImportLedger::save(const std::filesystem::path& path, FileSystem& files) const {
    // The folder must exist before the file can be put into it.
    if (std::expected<void, FileError> made = files.createFolderDurably(path.parent_path()); !made) return made;
    JSONWriter writer;
    toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // The result type holds file errors only, so a failure to write the JSON is passed on as an
    // invalid-argument write error. The file on disk has not been touched at this point.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, path));
    return files.replaceAtomically(path, *text);
}

std::string ImportLedger::knownFileKey(const std::filesystem::path& file) {
    // "/a/b/../c.wav" and "/a/c.wav" give the same key. The work is on the text alone: symbolic
    // links are not resolved, and a relative path depends on the current folder.
    return std::filesystem::absolute(file).lexically_normal().string();
}

std::optional<std::string> ImportLedger::knownHash(const std::filesystem::path& file, std::int64_t size,
                                                   Timestamp modifiedAt) const {
    const auto found = knownFiles.find(knownFileKey(file));
    // Size and date must both equal the stored ones exactly; an older date is as much a miss as a
    // newer one.
    if (found == knownFiles.end() || found->second.size != size || found->second.modifiedAt != modifiedAt) {
        return std::nullopt;
    }
    return found->second.sha256;
}

}  // namespace nolt
