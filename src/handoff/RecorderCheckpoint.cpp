#include "handoff/RecorderCheckpoint.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <utility>

namespace nolt {

namespace {

constexpr std::pair<std::string_view, RecorderCheckpoint::PauseReason> kReasons[] = {
    {"user", RecorderCheckpoint::PauseReason::user},
    {"interruption", RecorderCheckpoint::PauseReason::interruption},
    {"routeChange", RecorderCheckpoint::PauseReason::routeChange},
    {"audioFailure", RecorderCheckpoint::PauseReason::audioFailure},
};

std::string_view text(RecorderCheckpoint::PauseReason reason) {
    for (const auto& [name, value] : kReasons) {
        if (value == reason) return name;
    }
    return {};
}

[[nodiscard]] std::expected<RecorderCheckpoint, HandoffError> decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    auto version = object->required<std::int64_t>("schemaVersion");
    auto idText = object->required<std::string_view>("captureID");
    auto startedAt = object->required<double>("startedAt");
    auto last = object->required<double>("lastCheckpointAt");
    auto list = object->required<JSONArray>("pauses");
    auto pausedAt = object->optional<double>("pausedAt");
    auto reasonText = object->optional<std::string_view>("pauseReason");
    for (const JSONError* error : {version ? nullptr : &version.error(), idText ? nullptr : &idText.error(),
                                   startedAt ? nullptr : &startedAt.error(), last ? nullptr : &last.error(),
                                   list ? nullptr : &list.error(), pausedAt ? nullptr : &pausedAt.error(),
                                   reasonText ? nullptr : &reasonText.error()}) {
        if (error) return handoffFailure(*error);
    }
    const std::optional<UUID> id = UUID::parse(*idText);
    if (!id) return handoffFailure(JSONError{.code = JSONError::Code::typeMismatch, .path = "captureID", .expected = "a UUID"});
    RecorderCheckpoint checkpoint{.schemaVersion = *version,
                                  .captureID = *id,
                                  .startedAt = Timestamp(*startedAt),
                                  .lastCheckpointAt = Timestamp(*last)};
    std::size_t index = 0;
    for (const JSONElement element : *list) {
        auto pause = element.object();
        if (!pause) return handoffFailure(std::move(pause.error()).within(index).within("pauses"));
        auto from = pause->required<double>("from");
        auto to = pause->required<double>("to");
        if (!from) return handoffFailure(std::move(from.error()).within(index).within("pauses"));
        if (!to) return handoffFailure(std::move(to.error()).within(index).within("pauses"));
        checkpoint.pauses.push_back({Timestamp(*from), Timestamp(*to)});
        ++index;
    }
    if (*pausedAt) checkpoint.pausedAt = Timestamp(**pausedAt);
    if (*reasonText) {
        const auto* found = std::find_if(std::begin(kReasons), std::end(kReasons),
                                         [&](const auto& entry) { return entry.first == **reasonText; });
        if (found == std::end(kReasons)) {
            return handoffFailure(JSONError{.code = JSONError::Code::typeMismatch,
                                         .path = "pauseReason",
                                         .expected = "one of the pause reasons"});
        }
        checkpoint.pauseReason = found->second;
    }
    return checkpoint;
}

}  // namespace

RecorderCheckpoint RecorderCheckpoint::make(UUID captureID, Timestamp startedAt) {
    return RecorderCheckpoint{.captureID = captureID, .startedAt = startedAt, .lastCheckpointAt = startedAt};
}

void RecorderCheckpoint::checkpoint(Timestamp time) { lastCheckpointAt = effective(time); }

bool RecorderCheckpoint::pause(Timestamp time, PauseReason reason) {
    if (pausedAt) return false;
    lastCheckpointAt = effective(time);
    pausedAt = lastCheckpointAt;
    pauseReason = reason;
    return true;
}

bool RecorderCheckpoint::resume(Timestamp time) {
    if (!pausedAt) return false;
    lastCheckpointAt = effective(time);
    pauses.push_back({*pausedAt, lastCheckpointAt});
    pausedAt.reset();
    pauseReason.reset();
    return true;
}

void RecorderCheckpoint::finish(Timestamp time) {
    lastCheckpointAt = effective(time);
    resume(lastCheckpointAt);
}

double RecorderCheckpoint::wallSeconds(Timestamp time) const { return effective(time) - startedAt; }

double RecorderCheckpoint::markerSeconds(Timestamp time) const {
    if (!pausedAt) return wallSeconds(time);
    return std::max(0.0, *pausedAt - startedAt);
}

double RecorderCheckpoint::recordedSeconds(Timestamp time) const {
    const Timestamp end = effective(time);
    double closed = 0;
    for (const CaptureSidecar::Pause& pause : pauses) closed += pause.to - pause.from;
    const double open = pausedAt ? end - *pausedAt : 0;
    return std::max(0.0, (end - startedAt) - closed - open);
}

std::expected<void, RecorderCheckpointError> RecorderCheckpoint::validate() const {
    const std::unexpected<RecorderCheckpointError> invalid(RecorderCheckpointError::invalidState);
    if (schemaVersion != 1 || lastCheckpointAt < startedAt || pausedAt.has_value() != pauseReason.has_value()) {
        return invalid;
    }
    Timestamp cursor = startedAt;
    for (const CaptureSidecar::Pause& pause : pauses) {
        if (pause.from < cursor || pause.to < pause.from || pause.to > lastCheckpointAt) return invalid;
        cursor = pause.to;
    }
    if (pausedAt && (*pausedAt < cursor || *pausedAt > lastCheckpointAt)) return invalid;
    return {};
}

std::filesystem::path RecorderCheckpoint::url(const UUID& captureID, const std::filesystem::path& folder) {
    return folder / (captureID.text() + ".json");
}

std::expected<void, HandoffError> RecorderCheckpoint::write(FileSystem& files, const std::filesystem::path& folder) const {
    if (auto valid = validate(); !valid) return handoffFailure(valid.error());
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("lastCheckpointAt");
    writer.number(lastCheckpointAt.secondsSinceReferenceDate());
    if (pauseReason) {
        writer.key("pauseReason");
        writer.string(text(*pauseReason));
    }
    if (pausedAt) {
        writer.key("pausedAt");
        writer.number(pausedAt->secondsSinceReferenceDate());
    }
    writer.key("pauses");
    writer.beginArray();
    for (const CaptureSidecar::Pause& pause : pauses) {
        writer.beginObject();
        writer.key("from");
        writer.number(pause.from.secondsSinceReferenceDate());
        writer.key("to");
        writer.number(pause.to.secondsSinceReferenceDate());
        writer.endObject();
    }
    writer.endArray();
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.key("startedAt");
    writer.number(startedAt.secondsSinceReferenceDate());
    writer.endObject();
    auto bytes = std::move(writer).finish();
    if (!bytes) return handoffFailure(bytes.error());
    return TransferDisk::write(files, *bytes, url(captureID, folder));
}

std::expected<RecorderCheckpoint, HandoffError> RecorderCheckpoint::read(FileSystem& files, const UUID& captureID,
                                                                         const std::filesystem::path& folder) {
    auto bytes = files.readFile(url(captureID, folder), maximumFileBytes);
    if (!bytes) return handoffFailure(bytes.error());
    auto checkpoint = decode(*bytes);
    if (!checkpoint) return checkpoint;
    if (!checkpoint->validate() || checkpoint->captureID != captureID) {
        return handoffFailure(RecorderCheckpointError::invalidState);
    }
    return checkpoint;
}

}  // namespace nolt
