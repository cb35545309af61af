/*
 * Keeps one capture's timeline in order while it changes, turns it into durations and stores it as
 * JSON. The changing methods pass their time through effective, so lastCheckpointAt never moves
 * back, and the duration methods apply the same clamp without changing anything. write runs
 * validate before it touches the disk; read decodes the bytes and runs validate again, so a stored
 * record is held to the same rules in both directions.
 */
#include "handoff/RecorderCheckpoint.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <utility>

namespace nolt {

namespace {

// These names are the stored form: text writes them and readCheckpoint looks them up. Changing one
// makes files that hold the old name unreadable, and a new reason needs a row here.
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
    // Reached only by a value without a row in kReasons; all four enumerators have one.
    return {};
}

CaptureSidecar::Pause readPause(RecordReader& reader) {
    CaptureSidecar::Pause pause;
    reader.required("from", pause.from);
    reader.required("to", pause.to);
    return pause;
}

RecorderCheckpoint readCheckpoint(RecordReader& reader) {
    RecorderCheckpoint checkpoint;
    reader.required("schemaVersion", checkpoint.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", checkpoint.captureID);
    reader.required("startedAt", checkpoint.startedAt);
    reader.required("lastCheckpointAt", checkpoint.lastCheckpointAt);
    HandoffJSON::requiredRecords(reader, "pauses", checkpoint.pauses, readPause);
    reader.optional("pausedAt", checkpoint.pausedAt);
    std::optional<std::string> reasonText;
    reader.optional("pauseReason", reasonText);
    // No reason is normal for a capture that is not paused. Whether pausedAt may stand without one
    // is left to validate.
    if (reader.failed() || !reasonText) return checkpoint;
    const auto* found = std::find_if(std::begin(kReasons), std::end(kReasons),
                                     [&](const auto& entry) { return entry.first == *reasonText; });
    if (found == std::end(kReasons)) {
        // An unknown name fails the read instead of leaving the reason empty.
        reader.fail(HandoffJSON::mismatch("pauseReason", "one of the pause reasons"));
    } else {
        checkpoint.pauseReason = found->second;
    }
    return checkpoint;
}

[[nodiscard]] std::expected<RecorderCheckpoint, HandoffError> decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    return HandoffJSON::decoded(document->root(), readCheckpoint);
}

}  // namespace

RecorderCheckpoint RecorderCheckpoint::make(UUID captureID, Timestamp startedAt) {
    return RecorderCheckpoint{.captureID = captureID, .startedAt = startedAt, .lastCheckpointAt = startedAt};
}

void RecorderCheckpoint::checkpoint(Timestamp time) { lastCheckpointAt = effective(time); }

bool RecorderCheckpoint::pause(Timestamp time, PauseReason reason) {
    if (pausedAt) return false;
    lastCheckpointAt = effective(time);
    // The pause starts at the clamped time: with lastCheckpointAt at 50, pause(45) starts it at
    // 50, so it cannot reach back before the last checkpoint.
    pausedAt = lastCheckpointAt;
    pauseReason = reason;
    return true;
}

bool RecorderCheckpoint::resume(Timestamp time) {
    if (!pausedAt) return false;
    lastCheckpointAt = effective(time);
    // The closed pause must be stored before pausedAt is cleared. Both optionals are then cleared
    // together, because validate refuses one without the other.
    pauses.push_back({*pausedAt, lastCheckpointAt});
    pausedAt.reset();
    pauseReason.reset();
    return true;
}

void RecorderCheckpoint::finish(Timestamp time) {
    lastCheckpointAt = effective(time);
    // The time is already clamped, so resume leaves it as it is. With no pause going on, resume
    // returns false and only the advance remains.
    resume(lastCheckpointAt);
}

double RecorderCheckpoint::wallSeconds(Timestamp time) const { return effective(time) - startedAt; }

// Wall time that stands still during a pause; closed pauses still count. Started at 0 and paused
// at 30, it gives 30 for both 40 and 90, and after a resume it follows wall time again.
double RecorderCheckpoint::markerSeconds(Timestamp time) const {
    if (!pausedAt) return wallSeconds(time);
    return std::max(0.0, *pausedAt - startedAt);
}

// With a start at 0, a closed pause from 10 to 20 and an open one since 50, time 60 gives 60 - 10
// - 10 = 40 seconds.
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
    // The cursor is the end of the previous pause, so the pauses must be in order and must not
    // overlap. A pause may start exactly where the last one ended, and one of zero length is
    // accepted.
    Timestamp cursor = startedAt;
    for (const CaptureSidecar::Pause& pause : pauses) {
        if (pause.from < cursor || pause.to < pause.from || pause.to > lastCheckpointAt) return invalid;
        cursor = pause.to;
    }
    // The open pause must come after all closed ones and cannot start later than the last
    // checkpoint.
    if (pausedAt && (*pausedAt < cursor || *pausedAt > lastCheckpointAt)) return invalid;
    return {};
}

std::filesystem::path RecorderCheckpoint::url(const UUID& captureID, const std::filesystem::path& folder) {
    return folder / (captureID.text() + ".json");
}

std::expected<void, HandoffError> RecorderCheckpoint::write(FileSystem& files,
                                                            const std::filesystem::path& folder) const {
    if (auto valid = validate(); !valid) return handoffFailure(valid.error());
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    // The keys are put in sorted order by hand, here and in each pause. Byte order places
    // "pauseReason" before "pausedAt", since "R" sorts before "d"; a new key has to go in its
    // sorted place.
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
    // The id inside must match the one the file name was made from, so a file copied or renamed to
    // another capture's name is refused.
    if (!checkpoint->validate() || checkpoint->captureID != captureID) {
        return handoffFailure(RecorderCheckpointError::invalidState);
    }
    return checkpoint;
}

}  // namespace nolt
