/*
 * Turns one journal entry into a line of JSON and back again. Writing emits the members in a fixed
 * order and appends the line feed last, while reading hands each key to a RecordReader and learns
 * from its closing finish() whether the record held together. Kinds travel as text through one
 * shared table, and dates as plain numbers through a pair of helpers. On the way in, any failure
 * ends in an empty result without a reason, whereas writing passes the JSONError on.
 */
#include "core/capture/CaptureJournalEntry.h"

#include <array>

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

using RecordCoding::encodeMember;

// The order must match the enumerators of Kind: text() indexes this table by the enum value and
// kindOfText() casts the index back. "heartbeat" sits at index 4, which is Kind::heartbeat.
// Swapping two entries would silently relabel journals already written.
constexpr std::array<std::string_view, 6> kKindTexts = {"sessionStart", "segmentOpen", "segmentClose",
                                                        "event",        "heartbeat",   "sessionStop"};

// The journal's dates are seconds since 1970.
void writeDate(JSONWriter& writer, std::string_view key, const std::optional<Timestamp>& date) {
    // Leaving before the key is written keeps an absent date out of the object altogether, rather
    // than leaving a key without a value.
    if (!date) return;
    writer.key(key);
    writer.number(date->unixSeconds());
}

// Failures are not reported here: they show when the caller finishes the reader, so `date` must
// not be trusted before then.
void readDate(RecordReader& reader, std::string_view key, std::optional<Timestamp>& date, bool required) {
    std::optional<double> seconds;
    if (required) {
        double value = 0;
        reader.required(key, value);
        // Set even if the key could not be read, so with `required` the date ends up engaged in
        // every case. fromLine() depends on that when it dereferences wallClock.
        seconds = value;
    } else {
        reader.optional(key, seconds);
    }
    // An absent optional date clears whatever `date` held before.
    date = seconds ? std::optional(Timestamp::fromUnixSeconds(*seconds)) : std::nullopt;
}

}  // namespace

std::expected<CaptureJournalEntry::SegmentProgress, JSONError> CaptureJournalEntry::SegmentProgress::fromJSON(
    JSONElement element) {
    RecordReader reader(element);
    SegmentProgress progress;
    reader.required("position", progress.position);
    reader.required("endSeconds", progress.endSeconds);
    reader.required("receivedSeconds", progress.receivedSeconds);
    // finish() consumes the reader and yields either the filled progress or the error, so the
    // three reads above need no checks of their own.
    return std::move(reader).finish(progress);
}

void CaptureJournalEntry::SegmentProgress::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "position", position);
    encodeMember(writer, "endSeconds", endSeconds);
    encodeMember(writer, "receivedSeconds", receivedSeconds);
    writer.endObject();
}

// There is no range check, so `kind` must be one of the declared enumerators.
std::string_view CaptureJournalEntry::text(Kind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

std::optional<CaptureJournalEntry::Kind> CaptureJournalEntry::kindOfText(std::string_view text) {
    // The index found is the enum value itself, so "segmentOpen" at index 1 becomes
    // Kind::segmentOpen. The comparison is case-sensitive.
    for (std::size_t index = 0; index < kKindTexts.size(); ++index) {
        if (kKindTexts[index] == text) return static_cast<Kind>(index);
    }
    return std::nullopt;
}

// A new field needs a member here and a matching read in fromLine() under the same key, or it is
// lost on the way back.
std::expected<std::string, JSONError> CaptureJournalEntry::line() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("kind");
    writer.string(text(kind));
    encodeMember(writer, "session", session);
    encodeMember(writer, "t", t);
    writeDate(writer, "wallClock", wallClock);
    encodeMember(writer, "meetingID", meetingID);
    encodeMember(writer, "deviceID", deviceID);
    encodeMember(writer, "appVersion", appVersion);
    encodeMember(writer, "sources", sources);
    encodeMember(writer, "format", format);
    encodeMember(writer, "fragmentSeconds", fragmentSeconds);
    encodeMember(writer, "position", position);
    encodeMember(writer, "segment", segment);
    encodeMember(writer, "path", path);
    writeDate(writer, "recordedAt", recordedAt);
    encodeMember(writer, "hostUptimeSeconds", hostUptimeSeconds);
    encodeMember(writer, "saved", saved);
    encodeMember(writer, "salvagedSeconds", salvagedSeconds);
    encodeMember(writer, "event", event);
    encodeMember(writer, "received", received);
    encodeMember(writer, "buffers", buffers);
    encodeMember(writer, "progress", progress);
    writer.endObject();
    // From here on the local `text` hides the static text() used above for the kind.
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // The line feed goes on after the writer has finished, because it separates journal lines and
    // is not part of the JSON. An error is returned untouched.
    if (text) text->push_back('\n');
    return text;
}

// Three things lead to an empty result: text that is not JSON, a record the reader rejects, and a
// kind text outside the table.
std::optional<CaptureJournalEntry> CaptureJournalEntry::fromLine(std::string_view line) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(line);
    if (!document) return std::nullopt;
    RecordReader reader(document->root());
    CaptureJournalEntry entry;
    // The kind is read as plain text first, since the reader knows nothing of the table; it is
    // converted once the record as a whole has been accepted.
    std::string kindText;
    reader.required("kind", kindText);
    reader.required("session", entry.session);
    reader.required("t", entry.t);
    // The entry's own wallClock is not optional while readDate() fills an optional, hence the
    // detour through a local.
    std::optional<Timestamp> wallClock;
    readDate(reader, "wallClock", wallClock, true);
    reader.optional("meetingID", entry.meetingID);
    reader.optional("deviceID", entry.deviceID);
    reader.optional("appVersion", entry.appVersion);
    reader.optional("sources", entry.sources);
    reader.optional("format", entry.format);
    reader.optional("fragmentSeconds", entry.fragmentSeconds);
    reader.optional("position", entry.position);
    reader.optional("segment", entry.segment);
    reader.optional("path", entry.path);
    readDate(reader, "recordedAt", entry.recordedAt, false);
    reader.optional("hostUptimeSeconds", entry.hostUptimeSeconds);
    reader.optional("saved", entry.saved);
    reader.optional("salvagedSeconds", entry.salvagedSeconds);
    reader.optional("event", entry.event);
    reader.optional("received", entry.received);
    reader.optional("buffers", entry.buffers);
    reader.optional("progress", entry.progress);
    // The entry is moved into finish(), so from here on the values live in `read` and `entry` must
    // not be used.
    std::expected<CaptureJournalEntry, JSONError> read = std::move(reader).finish(std::move(entry));
    if (!read) return std::nullopt;
    std::optional<Kind> kind = kindOfText(kindText);
    if (!kind) return std::nullopt;
    read->kind = *kind;
    // Engaged at this point because readDate() was called with `required` set.
    read->wallClock = *wallClock;
    return std::move(*read);
}

}  // namespace nolt
