// What the user is told after a recording run: one headline, the recorded length of each
// track, the gaps and pauses, the warnings and the one next step, computed from a stored
// CaptureRunSummary and the meeting's capture mode whenever it is shown (never stored).
//
// Also the house style of every capture time and track name shown to the user (clock,
// briefDuration, name, span) and the texts about interrupted runs, as static functions that
// the live health, the receipt and capture recovery share. Everything here is pure and never
// fails: missing information gives fixed texts ("Time unavailable", "unknown error", ...).
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/CaptureRunSummary.h"
#include "core/model/CaptureTimeline.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

struct CaptureReceipt {
    enum class Status { complete, review, failed, interrupted };

    // The level below which a track counts as quiet or nearly silent (root-mean-square, 0 to 1).
    static constexpr double quietLevel = 0.002;
    // The most lines `gaps` holds.
    static constexpr std::size_t maxListedGaps = 4;

    Status status = Status::complete;
    // Recorded length per track ("Mic 12:30 · System —").
    std::optional<std::string> trackSummary;
    // Missing stretches and tracks, at most maxListedGaps lines.
    std::vector<std::string> gaps;
    // The user's pauses of a second or more.
    std::vector<std::string> pauses;
    std::vector<std::string> warnings;
    // The one recommended action.
    std::optional<std::string> nextStep;
    // The run's system-audio fallback notice.
    std::optional<std::string> engineNote;
    // A note about the capture mode.
    std::optional<std::string> contextNote;
    MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer;

    CaptureReceipt(const CaptureRunSummary& run, MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer);

    std::string headline() const;

    // --- Texts ------------------------------------------------------------------------------

    // Whole seconds (halves away from zero; negative counts as 0): "01:05" below an hour,
    // "1:00:00" from an hour on, "Time unavailable" for a time that cannot be shown.
    static std::string clock(double seconds);
    // "45 s", "2 min", "1 h 2 min", "1 h"; "Duration unavailable".
    static std::string briefDuration(double seconds);
    // "Mic", "System", "Imported", "Capture" for none, any other source text unchanged; lower
    // case with `lower` (other texts still unchanged).
    static std::string name(const std::optional<AudioArtifact::Source>& source, bool lower = false);
    // "01:05–02:10".
    static std::string span(const CaptureTimeline::Range& range);
    // "Nolt quit unexpectedly at 12:34. Recovered Mic 12:30 · System —; nothing after 12:34.",
    // for a timeline with an interruption.
    static std::optional<std::string> interruptionSummary(const CaptureTimeline& timeline);
    // The note about `count` interrupted segments that could not be decoded.
    static std::string undecodableNote(std::int64_t count);

    bool operator==(const CaptureReceipt&) const = default;
};

}  // namespace nolt
