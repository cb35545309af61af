/*
 * Turns the counters and times of a recording run into one warning, a state per track and short
 * status texts. Questions about a moment settle on a point in time through reference().
 * warningKind() then tests its conditions in priority order and warning() words the winner, while
 * trackState() judges one source on its own. needsAttention() and liveStatusLine() combine these,
 * passing on the time they settled on so that their parts agree. resume() is the one function here
 * that changes the record.
 */
#include "core/capture/CaptureHealth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/base/SystemClock.h"
#include "core/capture/CaptureReceipt.h"

namespace nolt {

namespace {

using WarningKind = CaptureHealth::WarningKind;
using TrackState = CaptureHealth::TrackState;

// The first seconds of a run, and of a run just resumed, in which nothing counts as stalled.
constexpr double kGraceSeconds = 5;

constexpr std::array<WarningKind, 11> kWarningKinds = {
    WarningKind::streamError,       WarningKind::droppedBuffers,    WarningKind::clockRestart,
    WarningKind::microphoneStalled, WarningKind::microphoneMissing, WarningKind::systemNotRecorded,
    WarningKind::systemNotArriving, WarningKind::systemStalled,     WarningKind::systemMissing,
    WarningKind::bothQuiet,         WarningKind::systemSilent,
};

// Indexed by the enumeration's value, so the order must be that of WarningKind's declaration; a
// case added in the middle there needs its text at the same place here.
constexpr std::array<std::string_view, 11> kWarningTexts = {
    "streamError",       "droppedBuffers",    "clockRestart",      "microphoneStalled",
    "microphoneMissing", "systemNotRecorded", "systemNotArriving", "systemStalled",
    "systemMissing",     "bothQuiet",         "systemSilent",
};

constexpr std::array<std::string_view, 6> kStateLabels = {"starting",     "arriving",     "quiet",
                                                          "not arriving", "not recorded", "paused"};

// A level exactly at the quiet level counts as audible.
bool quiet(double level) { return level < CaptureReceipt::quietLevel; }

}  // namespace

std::string_view CaptureHealth::text(WarningKind kind) { return kWarningTexts[static_cast<std::size_t>(kind)]; }

std::span<const CaptureHealth::WarningKind> CaptureHealth::allWarningKinds() { return kWarningKinds; }

std::string_view CaptureHealth::label(TrackState state) { return kStateLabels[static_cast<std::size_t>(state)]; }

// A stamped copy is judged at the moment it was taken, so its answers do not drift as the copy
// ages.
Timestamp CaptureHealth::reference(std::optional<Timestamp> at) const {
    if (at) return *at;
    if (snapshotAt) return *snapshotAt;
    return SystemClock().now();
}

// Without a pause in progress this does nothing, so a second call neither adds time nor restarts
// the grace period. Paused at 100 and resumed at 130 adds 30 seconds; resumed at 90 adds 0.
void CaptureHealth::resume(Timestamp at) {
    if (!pausedAt) return;
    completedPauseSeconds += std::max(at - *pausedAt, 0.0);
    pausedAt.reset();
    resumedAt = at;
}

double CaptureHealth::currentPauseSeconds(std::optional<Timestamp> at) const {
    if (!pausedAt) return 0;
    return std::max(reference(at) - *pausedAt, 0.0);
}

double CaptureHealth::pausedSeconds(std::optional<Timestamp> at) const {
    return completedPauseSeconds + currentPauseSeconds(at);
}

std::optional<CaptureHealth::WarningKind> CaptureHealth::warningKind(std::optional<Timestamp> at) const {
    const Timestamp now = reference(at);
    // These three come before the grace test, so they show from the first second and during a
    // pause too. Nothing here clears them.
    if (streamError) return WarningKind::streamError;
    if (droppedBuffers >= 1) return WarningKind::droppedBuffers;
    if (clockRestarts >= 1) return WarningKind::clockRestart;
    // No buffers are counted during a pause, so the last arrival is old when the run resumes. With
    // the last buffer at 60 and a resume at 100, the age at 101 is 41 seconds, which would read as
    // a stall without this grace period.
    const bool grace = isPaused() || now - startedAt < kGraceSeconds || (resumedAt && now - *resumedAt < kGraceSeconds);
    // A run without system audio is so by its setup, not by timing, so the grace period does not
    // hide it.
    if (grace) return microphoneOnly ? std::optional(WarningKind::systemNotRecorded) : std::nullopt;
    if (lastMicrophoneAt && now - *lastMicrophoneAt > staleAfter) return WarningKind::microphoneStalled;
    if (microphoneBuffers == 0) return WarningKind::microphoneMissing;
    // Stands after the microphone checks, so a dead microphone outranks it, and before the system
    // checks, which would otherwise report a track the run does not record.
    if (microphoneOnly) return WarningKind::systemNotRecorded;
    if (systemAudioIssue) return WarningKind::systemNotArriving;
    if (lastSystemAt && now - *lastSystemAt > staleAfter) return WarningKind::systemStalled;
    if (systemBuffers == 0) return WarningKind::systemMissing;
    // Both levels must have been measured. When nothing has been audible yet, the quiet time
    // counts from the start of the run.
    if (systemLevel && microphoneLevel && quiet(*systemLevel) && quiet(*microphoneLevel) &&
        now - lastAudibleAt.value_or(startedAt) > bothQuietAfter) {
        return WarningKind::bothQuiet;
    }
    if (isSystemDigitallySilent(now)) return WarningKind::systemSilent;
    return std::nullopt;
}

std::optional<std::string> CaptureHealth::warning(std::optional<Timestamp> at) const {
    const std::optional<WarningKind> kind = warningKind(at);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case WarningKind::streamError: return "Capture stopped unexpectedly: " + streamError.value_or("");
        case WarningKind::droppedBuffers:
            return fmt::format("{} audio buffer(s) could not be written.", droppedBuffers);
        case WarningKind::clockRestart:
            return "Audio timing restarted. Nolt saved a new segment; review the recording for a gap.";
        case WarningKind::microphoneStalled:
            return fmt::format("No microphone buffers received for over {} seconds.", staleAfter);
        case WarningKind::microphoneMissing: return "No microphone buffers received yet. Check microphone access.";
        case WarningKind::systemNotRecorded: return "System audio isn't being recorded — only your microphone.";
        case WarningKind::systemNotArriving: return systemAudioIssue.value_or("System audio isn't arriving.");
        case WarningKind::systemStalled:
            return fmt::format("No system-audio buffers received for over {} seconds.", staleAfter);
        case WarningKind::systemMissing: return "No system-audio buffers received yet. Check system audio access.";
        case WarningKind::bothQuiet:
            return fmt::format("Both audio tracks have been quiet for over {} seconds. Test the meeting audio.",
                               bothQuietAfter);
        case WarningKind::systemSilent:
            return "System audio went completely silent over a minute ago while your microphone still hears sound. If "
                   "the call is still going, check that it plays through this computer and that Nolt is still allowed to "
                   "record system audio.";
    }
    return std::nullopt;
}

// A kind left out here is not replaced by the next in priority: while system audio has an issue,
// two quiet tracks bring up no banner either.
std::optional<std::string> CaptureHealth::bannerWarning(std::optional<Timestamp> at) const {
    const std::optional<WarningKind> kind = warningKind(at);
    if (kind == WarningKind::systemNotRecorded || kind == WarningKind::systemNotArriving) return std::nullopt;
    return warning(at);
}

// The track must still be arriving and must have carried sound once, and the microphone must have
// heard something after that sound ended. With the last non-zero system buffer at 100, the
// microphone audible at 130 and system buffers still coming, this turns true at 160.
bool CaptureHealth::isSystemDigitallySilent(Timestamp at) const {
    return systemBuffers > 0 && lastSystemAt && at - *lastSystemAt <= staleAfter && lastSystemNonZeroAt &&
           at - *lastSystemNonZeroAt >= digitalSilenceSeconds && lastMicrophoneAudibleAt &&
           *lastMicrophoneAudibleAt > *lastSystemNonZeroAt;
}

std::optional<std::string> CaptureHealth::systemAudioProblem() const {
    return microphoneOnly ? systemAudioFallback : systemAudioIssue;
}

CaptureHealth::TrackState CaptureHealth::trackState(const AudioArtifact::Source& source,
                                                    std::optional<Timestamp> at) const {
    const Timestamp now = reference(at);
    const bool microphone = source == AudioArtifact::Source::microphone;
    // The order of these tests matters: a track that is not recorded says so even during a pause,
    // and a pause hides a reported system-audio issue.
    if (!microphone && microphoneOnly) return TrackState::notRecorded;
    if (isPaused()) return TrackState::paused;
    if (!microphone && systemAudioIssue) return TrackState::notArriving;
    const std::int64_t buffers = microphone ? microphoneBuffers : systemBuffers;
    const std::optional<Timestamp>& arrival = microphone ? lastMicrophoneAt : lastSystemAt;
    const std::optional<double>& level = microphone ? microphoneLevel : systemLevel;
    const std::optional<Timestamp>& audible = microphone ? lastMicrophoneAudibleAt : lastSystemAudibleAt;
    std::optional<Timestamp> signOfLife = arrival;
    // The later of the last arrival and the resume counts, which gives a resumed track a fresh
    // five seconds: last buffer at 60, resumed at 100, it is still arriving at 105 and not
    // arriving after that.
    if (resumedAt && (!signOfLife || *resumedAt > *signOfLife)) signOfLife = resumedAt;
    if (buffers <= 0 || !signOfLife) {
        return now - startedAt < kGraceSeconds ? TrackState::starting : TrackState::notArriving;
    }
    if (now - *signOfLife > staleAfter) return TrackState::notArriving;
    // A short lull does not change the state: last audible at 20, a quiet track is still arriving
    // at 30 and quiet after that. A level that could not be measured counts as arriving.
    if (level && quiet(*level)) {
        return now - audible.value_or(startedAt) > quietAfter ? TrackState::quiet : TrackState::arriving;
    }
    return TrackState::arriving;
}

// The track states add cases the warning leaves out: a system-audio issue in the first five
// seconds gives no warning yet, but its track is already not arriving.
bool CaptureHealth::needsAttention(std::optional<Timestamp> at) const {
    const Timestamp now = reference(at);
    if (warning(now)) return true;
    if (trackState(AudioArtifact::Source::microphone, now) == TrackState::notArriving) return true;
    const TrackState system = trackState(AudioArtifact::Source::system, now);
    return system == TrackState::notArriving || system == TrackState::notRecorded;
}

std::string CaptureHealth::elapsedText(std::optional<Timestamp> at) const {
    return CaptureReceipt::clock(reference(at) - startedAt);
}

std::string CaptureHealth::pausedText(std::optional<Timestamp> at) const {
    return CaptureReceipt::clock(currentPauseSeconds(at));
}

std::string CaptureHealth::liveStatusLine(std::optional<Timestamp> at) const {
    const Timestamp now = reference(at);
    std::string line = isPaused() ? "Paused " + pausedText(now) : "Recording " + elapsedText(now);
    line += " · Mic ";
    line += label(trackState(AudioArtifact::Source::microphone, now));
    line += " · System ";
    line += label(trackState(AudioArtifact::Source::system, now));
    return line;
}

}  // namespace nolt
