/*
 * Turns a stored ledger into memory and back without dropping history. Loading maps each way a
 * read can go wrong onto the object: a missing file leaves it plain and empty, damage sets
 * damaged_, and another read error is kept in readFailure_. Saving acts on those two members, so a
 * ledger must be saved through the object that load returned, after any append. The JSON pair on
 * Entry handles single records, while the ledger itself is read key by key so that one bad value
 * does not cost the rest.
 */
#include "core/retention/RetentionLedger.h"

#include "core/files/DamagedFile.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

// Far above 500 entries; a larger file is damaged, not read.
constexpr std::uint64_t kMaximumLedgerBytes = 16 * 1024 * 1024;

// Reads what can be read; false when anything could not.
bool readLeniently(JSONElement root, RetentionLedger& ledger) {
    auto object = root.object();
    if (!object) return false;
    // Each failed key only clears this flag and reading goes on, so a bad version still leaves the
    // run time and the entries usable.
    bool whole = true;
    auto version = RecordCoding::decodeRequired<std::int64_t>(*object, "schemaVersion");
    if (version) {
        ledger.schemaVersion = *version;
    } else {
        whole = false;
    }
    auto lastRun = RecordCoding::decodeOptional<Timestamp>(*object, "lastRunAt");
    if (lastRun) {
        ledger.lastRunAt = *lastRun;
    } else {
        whole = false;
    }
    auto list = RecordCoding::readLossyArray<RetentionLedger::Entry>(*object, "entries");
    // Without a list of entries the ledger counts as damaged, yet the version and run time read
    // above stay in it.
    if (!list || !*list) return false;
    ledger.entries = std::move((*list)->records);
    // With ten stored entries of which one is unreadable, nine are kept and the result is still
    // false, which makes the next save set the file aside.
    return whole && (*list)->unreadable.empty();
}

}  // namespace

std::expected<RetentionLedger::Entry, JSONError> RetentionLedger::Entry::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Entry entry;
    reader.required("meetingID", entry.meetingID);
    reader.required("meetingTitle", entry.meetingTitle);
    reader.required("artifactID", entry.artifactID);
    reader.required("relativePath", entry.relativePath);
    reader.optional("byteCount", entry.byteCount);
    reader.required("deletedAt", entry.deletedAt);
    reader.required("reason", entry.reason);
    return std::move(reader).finish(std::move(entry));
}

void RetentionLedger::Entry::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "meetingID", meetingID);
    RecordCoding::encodeMember(writer, "meetingTitle", meetingTitle);
    RecordCoding::encodeMember(writer, "artifactID", artifactID);
    RecordCoding::encodeMember(writer, "relativePath", relativePath);
    RecordCoding::encodeMember(writer, "byteCount", byteCount);
    RecordCoding::encodeMember(writer, "deletedAt", deletedAt);
    RecordCoding::encodeMember(writer, "reason", reason);
    writer.endObject();
}

void RetentionLedger::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    writer.key("entries");
    writer.beginArray();
    for (const Entry& entry : entries) entry.toJSON(writer);
    writer.endArray();
    RecordCoding::encodeMember(writer, "lastRunAt", lastRunAt);
    writer.endObject();
}

RetentionLedger::Path RetentionLedger::url(const Path& libraryRoot) {
    return libraryRoot / "local" / "retention-ledger.json";
}

RetentionLedger RetentionLedger::load(FileSystem& files, const Path& file) {
    RetentionLedger ledger;
    auto bytes = files.readFile(file, kMaximumLedgerBytes);
    if (!bytes) {
        // Something is there but cannot be read: keep it for the person rather than replace it.
        if (bytes.error().notFound()) return ledger;
        if (DamagedFile::isDamage(bytes.error())) {
            ledger.damaged_ = true;
        } else {
            ledger.readFailure_ = std::move(bytes.error());
        }
        return ledger;
    }
    auto document = JSONDocument::parse(*bytes);
    // The order matters: a document that did not parse has no root, and the short circuit keeps
    // readLeniently from asking for it.
    ledger.damaged_ = !document || !readLeniently(document->root(), ledger);
    return ledger;
}

std::expected<void, FileError> RetentionLedger::save(FileSystem& files, const Path& file, Timestamp now) {
    if (auto made = files.createFolder(file.parent_path()); !made) return made;
    JSONWriter writer(JSONStyle::compact);
    toJSON(writer);
    auto text = std::move(writer).finish();
    // The text is complete before the existing file is touched, so a failed encoding leaves the
    // disk file as it was.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, file));
    // This ledger was made without the file's entries: writing it would drop them.
    if (readFailure_) return std::unexpected(*readFailure_);
    // If an earlier save moved the file aside but then failed to write, damaged_ is still set
    // while the file is gone; the existence test lets the retry go straight to writing.
    if (damaged_ && files.exists(file)) {
        auto aside = DamagedFile::setAside(files, file, now);
        if (!aside) return std::unexpected(std::move(aside.error()));
    }
    if (auto written = files.replaceAtomically(file, *text); !written) return written;
    // Cleared only after the new file is in place, so a failed write keeps the mark.
    damaged_ = false;
    return {};
}

void RetentionLedger::append(const std::vector<Entry>& added) {
    entries.insert(entries.end(), added.begin(), added.end());
    if (entries.size() > maximumEntries) {
        // With 498 entries and 5 added the size is 503, and end minus 500 points at index 3, so
        // the three oldest go.
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(maximumEntries));
    }
}

}  // namespace nolt
