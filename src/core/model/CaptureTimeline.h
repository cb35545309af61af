// The timeline of one recording run on its session clock (seconds, 0 when the run starts):
// how long it lasted, every segment file of every source placed on that clock, the run's
// events (gaps, clock restarts, format changes, dropped buffers, write failures, stream
// errors, sources that stopped early or were missing, pauses and resumes) and, for a run
// rebuilt after the app ended while recording, what recovery found.
//
// The timeline builder fills it during a live run, journal lines carry its segments and
// events, replay and recovery rebuild it, the run summary stores it in the meeting record,
// and the receipt reads the ranges derived here: paused, covered and missing stretches.
// During a live run the event list only grows at its end; the only event changed after it
// was appended is a source's latest dropped-buffers event, which grows in place.
//
// JSON: keys are the field names in declaration order, an absent optional is left out, and
// unknown keys are ignored on reading (none are kept). A missing required key, a value of
// the wrong type or an event kind outside the ten makes the object unreadable. Dates are
// Timestamps (seconds since 2001). A plain value: any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

struct CaptureTimeline {
    using Source = AudioArtifact::Source;
    using SecondsBySource = std::map<std::string, double, std::less<>>;

    // Least length of a missing stretch that touches the start or the end of the run.
    static constexpr double edgeTolerance = 5.0;
    // Least length of a missing stretch inside the run.
    static constexpr double interiorTolerance = 1.0;

    // A stretch of the session clock; a result of the queries below, never stored.
    struct Range {
        double startSeconds = 0;
        double endSeconds = 0;

        double duration() const { return endSeconds - startSeconds; }
        bool operator==(const Range&) const = default;
    };

    // One segment file of one source.
    struct Segment {
        Source source;
        // The segment's number within its source (the number in its file name).
        std::int64_t index = 0;
        // The file's path relative to the meeting folder.
        std::string relativePath;
        // Session time of the first audio written to it.
        double startSeconds = 0;
        // Session time at which its last written audio ends.
        double endSeconds = 0;
        // Total duration of the buffers written to it; a gap inside is not counted.
        double receivedSeconds = 0;
        // The source's rate in Hz when the segment opened.
        std::optional<double> sampleRate;
        // Absent until known: whether the file is one of the run's saved recordings.
        std::optional<bool> saved;
        // Seconds of audio the saved file holds, when a writer measured them.
        std::optional<double> savedSeconds;

        // Only the first `decodedSeconds` of the file decode: shortens the segment to that
        // many seconds from its start (a negative count counts as 0), never lengthens it.
        void truncate(double decodedSeconds);

        [[nodiscard]] static std::expected<Segment, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Segment&) const = default;
    };

    // One event of the run.
    struct Event {
        // Stored as the case name, which is its text.
        enum class Kind {
            gap,
            clockRestart,
            formatChange,
            droppedBuffers,
            writeFailure,
            streamError,
            stoppedEarly,
            missing,
            paused,
            resumed,
        };

        static std::string_view text(Kind kind);
        // The kind whose text equals `text` exactly.
        static std::optional<Kind> kindOfText(std::string_view text);

        Kind kind = Kind::gap;
        // The track concerned; absent for events of the whole run (pause, resume, stream error).
        std::optional<Source> source;
        double startSeconds = 0;
        // Equal to the start for an instant.
        double endSeconds = 0;
        // Occurrences folded into the event (dropped buffers).
        std::optional<std::int64_t> count;
        // A readable detail: a format change, a failure message.
        std::optional<std::string> detail;

        [[nodiscard]] static std::expected<Event, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Event&) const = default;
    };

    // What capture recovery found for a run that the app did not stop.
    struct Interruption {
        // Session time of the last heartbeat in the journal.
        double lastHeartbeatSeconds = 0;
        // Session time at which the rebuilt run ends.
        double quitAtSeconds = 0;
        // Seconds recovered per source text ("microphone", "system").
        SecondsBySource recoveredSeconds;
        // Relative paths of the segment files that could not be decoded.
        std::vector<std::string> undecodableSegments;
        Timestamp recoveredAt;

        [[nodiscard]] static std::expected<Interruption, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Interruption&) const = default;
    };

    // Length of the run; 0 while a live run is being built.
    double sessionSeconds = 0;
    // Every source's segment files, in the order they were opened.
    std::vector<Segment> segments;
    // In the order they were recorded.
    std::vector<Event> events;
    std::optional<Interruption> interruption;

    // The segments of `source`, in stored order.
    std::vector<Segment> segmentsFor(const Source& source) const;
    // The events whose source is `source`, in stored order; events of the whole run never match.
    std::vector<Event> eventsFor(const Source& source) const;

    // The paused stretches: each "paused" opens a pause unless one is open, each "resumed"
    // closes an open one; a pause still open at the end runs to sessionSeconds (so, in a live
    // run of length 0, contributes nothing). Merged.
    std::vector<Range> pausedRanges() const;
    double pausedSeconds() const;
    // Where `source` has audio: its segments not known to be unsaved, minus its gaps and
    // dropped buffers.
    std::vector<Range> coveredRanges(const Source& source) const;
    double recordedSeconds(const Source& source) const;
    // Unpaused stretches without audio of `source` that are long enough to report: all of
    // the run when the source has nothing, at least edgeTolerance at the start or the end,
    // at least interiorTolerance inside.
    std::vector<Range> missingRanges(const Source& source) const;
    // The last "paused" or "resumed" event is a "paused".
    bool endedWhilePaused() const;

    // Sorted, disjoint ranges: empty or reversed ranges dropped, ranges that start at most
    // 0.05 s after the end of the one before joined into it.
    static std::vector<Range> merge(std::vector<Range> ranges);
    // The parts of the (merged) base outside the cuts, which are walked in the order given
    // (callers pass merged cuts). Touching at an end point cuts nothing.
    static std::vector<Range> subtract(const std::vector<Range>& cuts, const std::vector<Range>& base);

    [[nodiscard]] static std::expected<CaptureTimeline, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const CaptureTimeline&) const = default;
};

}  // namespace nolt
