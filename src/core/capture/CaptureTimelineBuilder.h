// Turns the stream of audio buffers of a live recording run into its CaptureTimeline: every
// buffer of every source is placed on the session clock before it is written (place), the
// outcome of the write is recorded (recordAppend), pauses, resumes and source failures are
// reported as they happen, and finish closes the books at stop. This is where a run's
// irregularities are told apart: clock restarts, gaps, format changes, late or missing
// sources, sources that stop early, dropped buffers and write failures.
//
// It reads no clock and touches no file: every time comes from the caller. A value without
// locking: the capture engine owns it and calls it on its one capture queue, handing out
// copies of timeline().
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/CaptureTimeline.h"

namespace nolt {

class CaptureTimelineBuilder {
public:
    using Source = AudioArtifact::Source;

    // A buffer starting later than this past its source's end makes a gap.
    static constexpr double gapThreshold = 0.5;
    // A buffer starting earlier than this before its source's end is a clock restart.
    static constexpr double restartTolerance = 0.02;

    // Where a buffer lies on the session clock, and whether it must begin a new segment file.
    struct Placement {
        double start = 0;
        double end = 0;
        bool startsNewSegment = false;

        bool operator==(const Placement&) const = default;
    };

    // The timeline built so far (length 0 until finish).
    const CaptureTimeline& timeline() const { return timeline_; }
    bool isPaused() const { return paused_; }
    // The number of "clockRestart" events.
    int clockRestarts() const;

    // Places one buffer of `source`: `pts` is its presentation time on the source's own clock
    // (absent: it follows straight on), `duration` its length in seconds, `elapsed` the
    // session clock when it arrived. May append "missing", "clockRestart", "gap" and
    // "formatChange" events.
    Placement place(const Source& source, std::optional<double> pts, double duration, double sampleRate, int channels,
                    double elapsed);

    // The outcome of writing the buffer that `placement` placed: on success the segment that
    // the writer reports (number and path) is extended, or begun when it differs from the
    // source's open one; on failure the buffer is recorded as dropped, and the source's first
    // failure message as a "writeFailure" event. Ignored for a source that placed nothing.
    void recordAppend(const Source& source, const Placement& placement, std::int64_t segment,
                      const std::string& relativePath, bool ok, const std::optional<std::string>& failure);

    // A capture source reported that it failed.
    void recordStreamError(std::string message, double elapsed);
    // Ignored when already paused.
    void pause(double elapsed);
    // Ignored when not paused. Every source's next buffer begins a new segment, never a gap.
    void resume(double elapsed);

    // The run stopped at `elapsed`: sets its length, marks each segment saved or not by
    // `savedPaths`, shortens saved ones to what `salvaged` says could be kept of their files,
    // and adds "stoppedEarly" and "missing" events for the expected `sources`. Returns a copy
    // of the timeline. Once per run.
    CaptureTimeline finish(double elapsed, const std::set<std::string>& savedPaths,
                           const std::map<std::string, double>& salvaged = {},
                           const std::vector<Source>& sources = {Source::microphone, Source::system});

    // "48 kHz stereo", "44.1 kHz mono", "16 kHz 6 ch".
    static std::string describe(double sampleRate, int channels);

private:
    struct Track {
        // Session time minus presentation time.
        double offset = 0;
        // The latest session time the source's placed audio reached.
        double end = 0;
        double sampleRate = 0;
        int channels = 0;
        // Position in timeline_.segments of the segment successful writes extend.
        std::optional<std::size_t> openSegment;
        bool failed = false;
        bool resuming = false;
    };

    // Unpaused seconds within [from, to] by the timeline's pauses.
    double unpausedSeconds(double from, double to) const;
    void append(CaptureTimeline::Event event) { timeline_.events.push_back(std::move(event)); }

    CaptureTimeline timeline_;
    std::map<Source, Track> tracks_;
    bool paused_ = false;
};

}  // namespace nolt
