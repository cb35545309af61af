/*
 * Appends records as JSON lines to a log file and reads them back by streaming the file. Appending
 * encodes the entry, starts a fresh line if the last one is unfinished, and returns success only
 * after the sync. The lookups each make one full pass over the file through entries(), so what
 * they report depends on which lines decode. Encoding and decoding share their key names and a
 * table of status texts.
 */
#include "core/assistant/AssistantAuditLog.h"

#include "core/assistant/AssistantFiles.h"
#include "core/assistant/AssistantRecordFile.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

#include <algorithm>
#include <array>

#include <unistd.h>

namespace nolt {

namespace {

// The order must match Entry::Status: rawValue indexes this table by the enum's number, and
// fromJSON turns a found position back into the enum.
constexpr std::array<std::string_view, 3> kStatusValues{"applied", "rejected", "undone"};

// Calls `line` with each line of the file, read in blocks; a line longer than the bound is
// dropped without being kept.
template <class Line>
void eachLine(FileSystem& files, const std::filesystem::path& path, Line&& line) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> file = files.openForReading(path, SymbolicLinks::follow);
    if (!file) {
        return;
    }
    // Holds the current line across blocks, since a line may start in one block and end in a later
    // one.
    std::string pending;
    bool overlong = false;
    std::array<char, 64 * 1024> block;
    for (;;) {
        std::expected<std::size_t, FileError> count = (*file)->read(block);
        // A read error ends the loop like the end of the file, so the lines before it are still
        // delivered.
        if (!count || *count == 0) {
            break;
        }
        std::string_view bytes(block.data(), *count);
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (!overlong) {
                // Checked before appending, so `pending` never grows past the bound. Once set,
                // `overlong` makes the rest of the line be ignored until its line feed clears it.
                if (pending.size() + piece.size() > AssistantFiles::kMaximumAuditLineBytes) {
                    overlong = true;
                    pending.clear();
                } else {
                    pending.append(piece);
                }
            }
            // No line feed in what remains: the piece stays in `pending` for the next block.
            if (end == std::string_view::npos) {
                break;
            }
            if (!overlong && !pending.empty()) {
                line(std::string_view(pending));
            }
            pending.clear();
            overlong = false;
            bytes.remove_prefix(end + 1);
        }
    }
    // A last line without a line feed is passed on too; whether it is a whole entry is left to the
    // decoder.
    if (!overlong && !pending.empty()) {
        line(std::string_view(pending));
    }
}

// Whether the file's last byte is something other than a line feed, read with one pread.
bool endsInsideLine(FileSystem& files, const std::filesystem::path& path) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> file = files.openForReading(path, SymbolicLinks::follow);
    // An empty file has no last byte, and size - 1 would be a negative offset.
    if (!file || (*file)->status().size == 0 || (*file)->descriptor() < 0) {
        return false;
    }
    char last = '\n';
    const auto size = static_cast<off_t>((*file)->status().size);
    return ::pread((*file)->descriptor(), &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

std::string_view AssistantAuditLog::Entry::rawValue(Status status) {
    return kStatusValues[static_cast<std::size_t>(status)];
}

std::expected<AssistantAuditLog::Entry, JSONError> AssistantAuditLog::Entry::fromJSON(JSONElement element) {
    Entry entry;
    RecordReader reader(element);
    reader.required("id", entry.id);
    reader.required("at", entry.at);
    reader.required("requestID", entry.requestID);
    std::string kind;
    reader.required("kind", kind);
    reader.optional("agent", entry.agent);
    reader.optional("meetingID", entry.meetingID);
    reader.optional("meetingTitle", entry.meetingTitle);
    reader.required("summary", entry.summary);
    std::string status;
    reader.required("status", status);
    reader.optional("reason", entry.reason);
    reader.optional("previousValue", entry.previousValue);
    reader.optional("newValue", entry.newValue);
    reader.optional("undoes", entry.undoes);
    // The kind and status texts are looked up only if reading has not failed, so an earlier error
    // is not followed by one about a text that was never read.
    if (!reader.failed()) {
        const std::optional<AssistantRequest::Kind> known = AssistantRequest::kindFromRawValue(kind);
        const auto statusAt = std::find(kStatusValues.begin(), kStatusValues.end(), status);
        if (!known) {
            reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "kind", .expected = "a request kind"});
        } else if (statusAt == kStatusValues.end()) {
            reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "status", .expected = "a status"});
        } else {
            entry.kind = *known;
            entry.status = static_cast<Status>(statusAt - kStatusValues.begin());
        }
    }
    return std::move(reader).finish(std::move(entry));
}

std::expected<AssistantAuditLog::Entry, JSONError> AssistantAuditLog::Entry::decode(std::string_view bytes) {
    return AssistantRecordFile::decode<Entry>(bytes);
}

// The keys must stay those that fromJSON reads, or lines written here would not read back whole.
std::expected<std::string, JSONError> AssistantAuditLog::Entry::encoded() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "at", at);
    RecordCoding::encodeMember(writer, "requestID", requestID);
    RecordCoding::encodeMember(writer, "kind", std::string(AssistantRequest::rawValue(kind)));
    RecordCoding::encodeMember(writer, "agent", agent);
    RecordCoding::encodeMember(writer, "meetingID", meetingID);
    RecordCoding::encodeMember(writer, "meetingTitle", meetingTitle);
    RecordCoding::encodeMember(writer, "summary", summary);
    RecordCoding::encodeMember(writer, "status", std::string(rawValue(status)));
    RecordCoding::encodeMember(writer, "reason", reason);
    RecordCoding::encodeMember(writer, "previousValue", previousValue);
    RecordCoding::encodeMember(writer, "newValue", newValue);
    RecordCoding::encodeMember(writer, "undoes", undoes);
    writer.endObject();
    return std::move(writer).finish();
}

AssistantAuditLog::AssistantAuditLog(std::filesystem::path root, FileSystem& files)
    : root_(std::move(root)), files_(&files) {}

std::filesystem::path AssistantAuditLog::url() const { return AssistantFiles::localFolder(root_) / "agent-log.jsonl"; }

std::expected<void, std::variant<FileError, JSONError>> AssistantAuditLog::append(const Entry& entry) const {
    if (auto created = AssistantFiles::createPrivateFolder(*files_, root_, AssistantFiles::localFolder(root_));
        !created) {
        return std::unexpected(created.error());
    }
    std::expected<std::string, JSONError> line = entry.encoded();
    // The size is taken before the line feed is added, just as eachLine counts it. A line exactly
    // at the bound is kept whole.
    if (line && line->size() > AssistantFiles::kMaximumAuditLineBytes && (entry.previousValue || entry.newValue)) {
        // Readers skip a line this long, and with it the record that the request was handled.
        Entry kept = entry;
        kept.previousValue.reset();
        kept.newValue.reset();
        line = kept.encoded();
    }
    if (!line) {
        return std::unexpected(line.error());
    }
    line->push_back('\n');
    std::expected<std::unique_ptr<WritableFile>, FileError> file = files_->openForAppending(url());
    if (!file) {
        return std::unexpected(file.error());
    }
    // A line torn by an earlier crash would swallow this entry; start it on a fresh line.
    if (endsInsideLine(*files_, url())) {
        // The added line feed ends the torn text, which readers then meet as a line of its own; it
        // goes out in the same append as the entry.
        line->insert(line->begin(), '\n');
    }
    // A failed write may leave part of a line behind; the next append looks for that through
    // endsInsideLine. The write's error is returned, not that of the close.
    if (auto written = (*file)->append(*line); !written) {
        (void)(*file)->close();
        return std::unexpected(written.error());
    }
    if (auto synced = (*file)->sync(); !synced) {
        (void)(*file)->close();
        return std::unexpected(synced.error());
    }
    (void)(*file)->close();
    return {};
}

std::vector<AssistantAuditLog::Entry> AssistantAuditLog::entries() const {
    std::vector<Entry> entries;
    eachLine(*files_, url(), [&](std::string_view line) {
        if (std::expected<Entry, JSONError> entry = Entry::decode(line)) {
            entries.push_back(std::move(*entry));
        }
    });
    return entries;
}

std::set<UUID> AssistantAuditLog::undoneEntryIDs() const {
    std::set<UUID> ids;
    for (const Entry& entry : entries()) {
        if (entry.status == Entry::Status::undone && entry.undoes) {
            ids.insert(*entry.undoes);
        }
    }
    return ids;
}

// Undo entries are passed over, so a request counts as handled only through its applied or
// rejected entry. The log is read in full on each call, even when an early line matches.
bool AssistantAuditLog::contains(const UUID& requestID) const {
    for (const Entry& entry : entries()) {
        if (entry.requestID == requestID && entry.status != Entry::Status::undone) {
            return true;
        }
    }
    return false;
}

}  // namespace nolt
