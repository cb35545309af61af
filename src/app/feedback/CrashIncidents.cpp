#include "app/feedback/CrashIncidents.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt {

namespace {

constexpr std::uint64_t kMaxBytes = 64 * 1024;

std::optional<CrashIncidents::State> decoded(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return std::nullopt;
    std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return std::nullopt;
    CrashIncidents::State state;
    std::expected<std::optional<double>, JSONError> acknowledged = object->optional<double>("acknowledgedAt");
    if (!acknowledged) return std::nullopt;
    if (*acknowledged) state.acknowledgedAt = Timestamp(**acknowledged);
    if (std::optional<JSONElement> member = object->find("pending"); member && !member->isNull()) {
        std::expected<JSONObject, JSONError> pending = member->object();
        if (!pending) return std::nullopt;
        std::expected<std::string_view, JSONError> kind = pending->required<std::string_view>("kind");
        std::expected<double, JSONError> detectedAt = pending->required<double>("detectedAt");
        std::expected<bool, JSONError> wasRecording = pending->required<bool>("wasRecording");
        if (!kind || !detectedAt || !wasRecording) return std::nullopt;
        if (*kind != "uncleanExit" && *kind != "crashReport") return std::nullopt;
        state.pending = CrashIncident{.kind = *kind == "uncleanExit" ? CrashIncident::Kind::uncleanExit
                                                                     : CrashIncident::Kind::crashReport,
                                      .detectedAt = Timestamp(*detectedAt),
                                      .wasRecording = *wasRecording};
    }
    return state;
}

}  // namespace

CrashIncidents::CrashIncidents(FileSystem& files, const std::filesystem::path& folder)
    : files_(files), url_(folder / fileName) {
    if (std::expected<std::string, FileError> text = files_.readFile(url_, kMaxBytes); text) {
        state_ = decoded(*text).value_or(State{});
    }
}

void CrashIncidents::recordUncleanExit(Timestamp now, bool wasRecording) {
    state_.pending = CrashIncident{.kind = CrashIncident::Kind::uncleanExit, .detectedAt = now, .wasRecording = wasRecording};
    save();
}

void CrashIncidents::noteCrashReport(Timestamp crashedAt, Timestamp now) {
    if (state_.pending) return;
    if (state_.acknowledgedAt && crashedAt <= *state_.acknowledgedAt) return;
    state_.pending = CrashIncident{.kind = CrashIncident::Kind::crashReport, .detectedAt = now, .wasRecording = false};
    save();
}

void CrashIncidents::acknowledge(Timestamp now) {
    if (!state_.pending) return;
    state_.pending.reset();
    state_.acknowledgedAt = now;
    save();
}

void CrashIncidents::save() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    if (state_.pending) {
        writer.key("pending");
        writer.beginObject();
        writer.key("kind");
        writer.string(state_.pending->kind == CrashIncident::Kind::uncleanExit ? "uncleanExit" : "crashReport");
        writer.key("detectedAt");
        writer.number(state_.pending->detectedAt.secondsSinceReferenceDate());
        writer.key("wasRecording");
        writer.boolean(state_.pending->wasRecording);
        writer.endObject();
    }
    if (state_.acknowledgedAt) {
        writer.key("acknowledgedAt");
        writer.number(state_.acknowledgedAt->secondsSinceReferenceDate());
    }
    writer.endObject();
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) return;
    (void)files_.createFolder(url_.parent_path());
    (void)files_.replaceAtomically(url_, *bytes);
}

}  // namespace nolt
