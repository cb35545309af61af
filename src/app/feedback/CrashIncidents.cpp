/*
 * Keeps the state of the crash prompt in memory and mirrors it to a small JSON file. The
 * constructor loads the file once; after that the methods that change state_ call save, which
 * rewrites the whole file. The fromJSON and toJSON of each record must agree on member names, as
 * one reads what the other wrote.
 */
#include "app/feedback/CrashIncidents.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

constexpr std::uint64_t kMaxBytes = 64 * 1024;

// Writing and reading share these names, so changing one makes incidents in existing files unknown
// to fromJSON.
constexpr std::string_view kindText(CrashIncident::Kind kind) {
    return kind == CrashIncident::Kind::uncleanExit ? "uncleanExit" : "crashReport";
}

}  // namespace

std::expected<CrashIncident, JSONError> CrashIncident::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CrashIncident incident;
    std::string kind;
    reader.required("kind", kind);
    reader.required("detectedAt", incident.detectedAt);
    reader.required("wasRecording", incident.wasRecording);
    if (kind == kindText(Kind::uncleanExit)) {
        incident.kind = Kind::uncleanExit;
    } else if (kind == kindText(Kind::crashReport)) {
        incident.kind = Kind::crashReport;
    } else {
        // incident.kind still holds its default, uncleanExit, so the failure must be recorded here
        // or an unknown kind would pass as an unclean exit.
        reader.fail(
            JSONError{.code = JSONError::Code::typeMismatch, .path = "kind", .expected = "a kind of crash incident"});
    }
    return std::move(reader).finish(incident);
}

void CrashIncident::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "kind", std::string(kindText(kind)));
    RecordCoding::encodeMember(writer, "detectedAt", detectedAt);
    RecordCoding::encodeMember(writer, "wasRecording", wasRecording);
    writer.endObject();
}

std::expected<CrashIncidents::State, JSONError> CrashIncidents::State::fromJSON(JSONElement element) {
    RecordReader reader(element);
    State state;
    reader.optional("pending", state.pending);
    reader.optional("acknowledgedAt", state.acknowledgedAt);
    return std::move(reader).finish(std::move(state));
}

void CrashIncidents::State::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "pending", pending);
    RecordCoding::encodeMember(writer, "acknowledgedAt", acknowledgedAt);
    writer.endObject();
}

CrashIncidents::CrashIncidents(FileSystem& files, const std::filesystem::path& folder)
    : files_(files), url_(folder / fileName) {
    std::expected<std::string, FileError> text = files_.readFile(url_, kMaxBytes);
    if (!text) return;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*text);
    if (!document) return;
    // A decoding error gives a fresh empty state, not a partly filled one.
    state_ = State::fromJSON(document->root()).value_or(State{});
}

void CrashIncidents::recordUncleanExit(Timestamp now, bool wasRecording) {
    // acknowledgedAt stays as it was. Recorded before a crash report arrives, this incident makes
    // noteCrashReport do nothing; recorded after, it replaces the report.
    state_.pending =
        CrashIncident{.kind = CrashIncident::Kind::uncleanExit, .detectedAt = now, .wasRecording = wasRecording};
    save();
}

void CrashIncidents::noteCrashReport(Timestamp crashedAt, Timestamp now) {
    if (state_.pending) return;
    // With an acknowledgement at 120, a crash at 100 or 120 is ignored and one at 130 becomes
    // pending. The incident's detectedAt takes now, not the time of the crash.
    if (state_.acknowledgedAt && crashedAt <= *state_.acknowledgedAt) return;
    state_.pending = CrashIncident{.kind = CrashIncident::Kind::crashReport, .detectedAt = now, .wasRecording = false};
    save();
}

void CrashIncidents::acknowledge(Timestamp now) {
    // With nothing pending acknowledgedAt must not move, or a later report of an earlier crash
    // that was not shown would be dropped.
    if (!state_.pending) return;
    state_.pending.reset();
    state_.acknowledgedAt = now;
    save();
}

void CrashIncidents::save() const {
    JSONWriter writer(JSONStyle::compact);
    state_.toJSON(writer);
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    // The text is complete before the disk is touched, so a failed encoding leaves the earlier
    // file in place.
    if (!bytes) return;
    (void)files_.createFolder(url_.parent_path());
    (void)files_.replaceAtomically(url_, *bytes);
}

}  // namespace nolt
