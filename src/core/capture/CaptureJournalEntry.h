// One line of a run's capture journal ("capture-journal.jsonl" in the meeting folder): what
// the run started with, each segment file as it opens and closes, each timeline event, a
// heartbeat every five seconds with the progress of the open segments, and the stop. Several
// runs may share one journal; `session` tells them apart.
//
// A line is the entry as one compact JSON object (slashes and control characters escaped, so
// it stays on one line) and a line feed. `kind`, `session`, `t` and `wallClock` are always
// written; an optional field only when present (never as null). Dates are written as seconds
// since 1970, fractions kept. Reading needs the four required keys with the right types, a
// `kind` of the six, whole `progress` elements and readable `segment` and `event` objects;
// keys it does not know are ignored. A plain value: any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/model/CaptureTimeline.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

namespace nolt {

struct CaptureJournalEntry {
    enum class Kind { sessionStart, segmentOpen, segmentClose, event, heartbeat, sessionStop };

    static std::string_view text(Kind kind);
    // The kind whose text equals `text` exactly.
    static std::optional<Kind> kindOfText(std::string_view text);

    // Progress of one segment since the previous heartbeat.
    struct SegmentProgress {
        // Index of the segment in the run's segment list.
        std::int64_t position = 0;
        double endSeconds = 0;
        double receivedSeconds = 0;

        // All three keys are required.
        [[nodiscard]] static std::expected<SegmentProgress, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const SegmentProgress&) const = default;
    };

    using SecondsBySource = std::map<std::string, double, std::less<>>;
    using CountsBySource = std::map<std::string, std::int64_t, std::less<>>;

    Kind kind = Kind::sessionStart;
    // The run's identifier, also part of its audio file names.
    std::string session;
    // Seconds since the start of the run on the run's clock.
    double t = 0;
    Timestamp wallClock;
    // Canonical upper-case UUID text of the run's meeting.
    std::optional<std::string> meetingID;
    std::optional<std::string> deviceID;
    std::optional<std::string> appVersion;
    // Source texts of the tracks the run records.
    std::optional<std::vector<std::string>> sources;
    std::optional<std::string> format;
    std::optional<double> fragmentSeconds;
    // Index of the segment or event (in the run's lists) that the line describes.
    std::optional<std::int64_t> position;
    std::optional<CaptureTimeline::Segment> segment;
    // The segment file's path relative to the meeting folder.
    std::optional<std::string> path;
    // Wall-clock time and host uptime at which the segment file started.
    std::optional<Timestamp> recordedAt;
    std::optional<double> hostUptimeSeconds;
    std::optional<bool> saved;
    std::optional<double> salvagedSeconds;
    std::optional<CaptureTimeline::Event> event;
    // Seconds of audio and buffers received so far, per source text.
    std::optional<SecondsBySource> received;
    std::optional<CountsBySource> buffers;
    std::optional<std::vector<SegmentProgress>> progress;

    // The entry's line, line feed included. Fails (nothing to write) when a number is not finite.
    [[nodiscard]] std::expected<std::string, JSONError> line() const;
    // An entry from one line (with or without its line feed); nothing when it does not decode.
    static std::optional<CaptureJournalEntry> fromLine(std::string_view line);

    bool operator==(const CaptureJournalEntry&) const = default;
};

}  // namespace nolt
