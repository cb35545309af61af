// The capture time, duration and track texts, and the texts about interrupted runs.
#include <fmt/format.h>

#include "core/capture/CaptureReceipt.h"
#include "core/text/AudioTimeText.h"

namespace nolt {

namespace {

using Rounding = AudioTimeText::Rounding;

}  // namespace

std::string CaptureReceipt::clock(double seconds) {
    return AudioTimeText::clock(seconds, true, true, Rounding::toNearestOrAwayFromZero);
}

// Rounds twice: first to whole seconds, then those whole seconds to minutes, so the unit changes
// on the rounded values. 89 s gives 1 min and 90 s gives 2 min; 3569 s still gives 59 min, while
// 3570 s rounds to 60 minutes and shows as 1 h.
std::string CaptureReceipt::briefDuration(double seconds) {
    const std::optional<std::int64_t> whole = AudioTimeText::integer(seconds, Rounding::toNearestOrAwayFromZero);
    if (!whole) return std::string(AudioTimeText::durationUnavailable);
    if (*whole <= 59) return fmt::format("{} s", *whole);
    // Dereferenced without a check because the value is a whole number that already converted,
    // made sixty times smaller.
    const std::int64_t minutes =
        *AudioTimeText::integer(static_cast<double>(*whole) / 60.0, Rounding::toNearestOrAwayFromZero);
    if (minutes <= 59) return fmt::format("{} min", minutes);
    if (minutes % 60 != 0) return fmt::format("{} h {} min", minutes / 60, minutes % 60);
    return fmt::format("{} h", minutes / 60);
}

std::string CaptureReceipt::name(const std::optional<AudioArtifact::Source>& source, bool lower) {
    using Source = AudioArtifact::Source;
    if (!source) return lower ? "capture" : "Capture";
    if (*source == Source::microphone) return lower ? "mic" : "Mic";
    if (*source == Source::system) return lower ? "system" : "System";
    if (*source == Source::imported) return lower ? "imported" : "Imported";
    return source->rawValue;
}

// Each end is formatted by itself, so one unavailable time leaves the other readable.
std::string CaptureReceipt::span(const CaptureTimeline::Range& range) {
    return clock(range.startSeconds) + "–" + clock(range.endSeconds);
}

std::optional<std::string> CaptureReceipt::interruptionSummary(const CaptureTimeline& timeline) {
    if (!timeline.interruption) return std::nullopt;
    const std::string quitAt = clock(timeline.interruption->quitAtSeconds);
    std::string recovered;
    // Fixed order, mic before system; both appear in the text even when nothing of a track
    // survived.
    for (const AudioArtifact::Source& source : {AudioArtifact::Source::microphone, AudioArtifact::Source::system}) {
        // The map is keyed by the source's raw text, as recovery fills it. A source without an
        // entry counts as 0 seconds and shows the same dash as one that recovered nothing.
        const auto found = timeline.interruption->recoveredSeconds.find(source.rawValue);
        const double seconds = found == timeline.interruption->recoveredSeconds.end() ? 0 : found->second;
        if (!recovered.empty()) recovered += " · ";
        recovered += name(source) + " " + (seconds > 0 ? AudioTimeText::duration(seconds) : "—");
    }
    return "Nolt quit unexpectedly at " + quitAt + (timeline.endedWhilePaused() ? " while paused" : "") +
           ". Recovered " + recovered + "; nothing after " + quitAt + ".";
}

// Expects a count of at least 1; recovery calls it only for a non-empty list.
std::string CaptureReceipt::undecodableNote(std::int64_t count) {
    if (count == 1) return "1 interrupted segment could not be decoded; its file remains in the meeting folder.";
    return fmt::format("{} interrupted segments could not be decoded; their files remain in the meeting folder.",
                       count);
}

}  // namespace nolt
