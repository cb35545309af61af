/*
 * Builds the report shown after a recording: pauses, track lengths, gaps, warnings, a status and
 * one suggested next step. The constructor does all the work in a single pass over the run
 * summary, and headline() merely words the stored status and mode. Order matters inside it,
 * because the status is decided from the finished gap and warning lists, and the next step from
 * findings gathered while those lists were filled. A run without a timeline and an interrupted run
 * each leave the constructor early.
 */
#include "core/capture/CaptureReceipt.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/capture/CaptureRunSummaries.h"
#include "core/text/AudioTimeText.h"

namespace nolt {

namespace {

using Source = AudioArtifact::Source;
using Kind = CaptureTimeline::Event::Kind;
using Range = CaptureTimeline::Range;

// A pause shorter than this is not listed.
constexpr double kListedPause = 1.0;
// How much earlier than a write failure a missing stretch may end and still be its place.
constexpr double kFailureCloseness = 0.001;

// The plural is a bare "s", so `word` must form it that way: 1 gives "1 audio buffer", 3 gives "3
// audio buffers".
std::string countOf(std::int64_t count, std::string_view word) {
    return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

// What the timeline says about the tracks, gathered once for the lines and the next step.
struct TrackFindings {
    // Missing means that no audio of the source arrived at all; a track with holes sets firstGap
    // instead.
    bool microphoneMissing = false;
    bool systemMissing = false;
    bool microphoneQuiet = false;
    // The first missing stretch of the first source that has one.
    std::optional<std::pair<Source, Range>> firstGap;
};

// First in list order, not by time. The pointer refers into `timeline` and is null when no event
// has this kind.
const CaptureTimeline::Event* firstOf(const CaptureTimeline& timeline, Kind kind) {
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind == kind) return &event;
    }
    return nullptr;
}

}  // namespace

CaptureReceipt::CaptureReceipt(const CaptureRunSummary& run, MeetingCaptureMode mode)
    : engineNote(run.systemAudioFallback), captureMode(mode) {
    const bool otherDevice = mode == MeetingCaptureMode::otherDevice;
    if (otherDevice) {
        contextNote =
            "Meeting played on another device. A quiet system audio track is expected; the microphone may contain "
            "several people. Review speaker labels.";
    }
    if (!run.timeline) {
        // Without a timeline there are no ranges or events to examine, so the general concerns
        // about the run stand in for them, and any one of them calls for a review.
        warnings = CaptureRunSummaries::concerns(run);
        status = warnings.empty() ? Status::complete : Status::review;
        return;
    }
    const CaptureTimeline& timeline = *run.timeline;

    for (const Range& pause : timeline.pausedRanges()) {
        // A pause of exactly 1.0 s is listed, one of 0.9 s is not.
        if (pause.duration() >= kListedPause)
            pauses.push_back("Paused " + span(pause) + " (" + briefDuration(pause.duration()) + ")");
    }

    // Both tracks appear in the summary in either mode, unlike the checks below, which may leave
    // out the system track.
    const std::vector<Source> bothSources = {Source::microphone, Source::system};
    std::string summary;
    for (const Source& source : bothSources) {
        const double covered = timeline.recordedSeconds(source);
        if (!summary.empty()) summary += " · ";
        // A track without recorded time shows a dash instead of a zero duration.
        summary += name(source) + " " + (covered > 0 ? AudioTimeText::duration(covered) : "—");
    }
    trackSummary = summary;

    std::vector<Source> checkedSources = {Source::microphone};
    // With the meeting on another device a quiet system track is expected, so it is left out of
    // the gap and level checks and cannot push the status to review through them.
    if (!otherDevice) checkedSources.push_back(Source::system);
    TrackFindings findings;
    std::vector<std::string> gapLines;
    for (const Source& source : checkedSources) {
        // A source with any segment or recorded time gets one line per missing stretch. One with
        // neither gets a single line for the whole track further down.
        if (!timeline.segmentsFor(source).empty() || timeline.recordedSeconds(source) > 0) {
            for (const Range& missing : timeline.missingRanges(source)) {
                gapLines.push_back(name(source) + " audio missing " + span(missing));
                // The microphone is checked first, so its first gap wins over a system gap that
                // started earlier.
                if (!findings.firstGap) findings.firstGap = std::pair(source, missing);
            }
            continue;
        }
        const bool system = source == Source::system;
        (system ? findings.systemMissing : findings.microphoneMissing) = true;
        // A run that recorded only the microphone gets its own wording, as the system track was
        // not expected to deliver. Its missing flag is set all the same.
        if (system && run.microphoneOnly == true) {
            gapLines.emplace_back("System audio was not recorded (microphone only)");
        } else {
            gapLines.push_back("No " + name(source, true) + " audio arrived");
        }
    }
    if (gapLines.size() > maxListedGaps) {
        // Once the limit is exceeded, three lines stay and the rest are counted: with eight lines
        // over the limit, the fourth reads "and 5 more gaps". The findings were collected before
        // this cut, so the next step does not depend on it.
        const std::size_t hidden = gapLines.size() - 3;
        gapLines.resize(3);
        gapLines.push_back(fmt::format("and {} more gaps", hidden));
    }
    gaps = std::move(gapLines);

    // The event loops below are kept separate so that warnings come grouped by kind, in the order
    // of the loops, rather than mixed along the timeline.
    bool streamErrorEvent = false;
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind != Kind::streamError) continue;
        streamErrorEvent = true;
        warnings.push_back("Capture stopped unexpectedly at " + clock(event.startSeconds) + ": " +
                           event.detail.value_or("unknown error") + ".");
    }
    if (!streamErrorEvent && run.streamError) {
        // The run's error may be the same text as a write failure's detail, which the next loop
        // reports with its time. The events are searched because that warning is not in the list
        // yet.
        const bool alreadyShown = std::any_of(timeline.events.begin(), timeline.events.end(), [&](const auto& event) {
            return event.kind == Kind::writeFailure && event.detail == run.streamError;
        });
        if (!alreadyShown) warnings.push_back("Capture reported an error: " + *run.streamError);
    }
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind == Kind::writeFailure) {
            warnings.push_back(event.detail.value_or("A write failed") + " (at " + clock(event.startSeconds) + ").");
        }
    }
    if (run.droppedBuffers >= 1)
        warnings.push_back(countOf(run.droppedBuffers, "audio buffer") + " could not be saved.");
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind == Kind::clockRestart) {
            warnings.push_back("Audio timing restarted at " + clock(event.startSeconds) + " (" + name(event.source) +
                               "); times after it are estimated.");
        }
    }
    for (const CaptureTimeline::Event& event : timeline.events) {
        if (event.kind == Kind::formatChange) {
            warnings.push_back(name(event.source) + " input changed at " + clock(event.startSeconds) + " (" +
                               event.detail.value_or("new format") + "); saved as a separate part.");
        }
    }
    for (const Source& source : checkedSources) {
        // A track without recorded audio has no level to judge and already has its line among the
        // gaps.
        if (!(timeline.recordedSeconds(source) > 0)) continue;
        const std::optional<double>& peak = source == Source::microphone ? run.microphonePeak : run.systemPeak;
        // An unmeasured peak is kept apart from a low one: it asks the user to listen, but does
        // not count as quiet.
        if (!peak) {
            warnings.push_back(name(source) + " level could not be measured; play it to confirm.");
        } else if (*peak < quietLevel) {
            warnings.push_back(name(source) + " track was nearly silent.");
            // A quiet system track stays a warning; only the microphone's leads to a next step.
            if (source == Source::microphone) findings.microphoneQuiet = true;
        }
    }
    // Found last but placed on top, since it outweighs the other warnings. The code inside reads
    // timeline.interruption directly, so it needs interruptionSummary() to return text just for
    // timelines that have one.
    if (std::optional<std::string> interrupted = interruptionSummary(timeline)) {
        warnings.insert(warnings.begin(), *interrupted);
        if (!timeline.interruption->undecodableSegments.empty()) {
            // begin() + 1 puts this note right after the interruption line inserted above.
            warnings.insert(
                warnings.begin() + 1,
                undecodableNote(static_cast<std::int64_t>(timeline.interruption->undecodableSegments.size())));
        }
    }

    if (timeline.interruption) {
        // Interruption takes precedence over failed, review and complete, and the return below
        // keeps the later status and advice from replacing it.
        status = Status::interrupted;
        const auto& recovered = timeline.interruption->recoveredSeconds;
        // True as soon as one source has recovered time above 0, which decides whether processing
        // the meeting is worth suggesting.
        const bool anything =
            std::any_of(recovered.begin(), recovered.end(), [](const auto& entry) { return entry.second > 0; });
        nextStep = anything ? "Process the meeting to transcribe the recovered audio, and add anything said after " +
                                  clock(timeline.interruption->quitAtSeconds) + " to your notes."
                            : "No audio could be recovered; add what you remember to your notes.";
        return;
    }

    const CaptureTimeline::Event* writeFailure = firstOf(timeline, Kind::writeFailure);
    // Either kind of event means failed. A run.streamError without such an event has only added a
    // warning, which leads to review. Pauses are in neither list, so a recording that was merely
    // paused stays complete.
    if (writeFailure || firstOf(timeline, Kind::streamError)) {
        status = Status::failed;
    } else if (!gaps.empty() || !warnings.empty()) {
        status = Status::review;
    } else {
        status = Status::complete;
    }

    // The first matching case supplies the only advice, so the order is the priority. A write
    // failure without a source cannot name its track and falls through to the later cases.
    if (writeFailure && writeFailure->source) {
        std::string place = "after " + clock(writeFailure->startSeconds);
        for (const Range& missing : timeline.missingRanges(*writeFailure->source)) {
            // Picks the first missing stretch that does not end clearly before the failure. For a
            // failure at 60, a gap 10–12 is passed over, while one ending at 59.9995 still counts
            // because the limit is 59.999. Without a match the text stays at "after" the failure's
            // time.
            if (missing.endSeconds >= writeFailure->startSeconds - kFailureCloseness) {
                place = "from " + span(missing);
                break;
            }
        }
        nextStep = name(writeFailure->source) + " audio could not be saved " + place +
                   " — free disk space before the next recording, then replay the saved parts to check what remains.";
    } else if (findings.microphoneMissing) {
        nextStep =
            "Choose a working microphone in the sound settings and check its input level, then run Recording setup.";
    } else if (run.microphoneOnly == true && !otherDevice) {
        // Tested before the missing system track, which such a run usually has as well, so the
        // advice speaks of the sound server instead of a single source.
        nextStep =
            "Only your microphone was recorded. Make sure a sound server (PulseAudio or PipeWire) is running and the "
            "call plays through it in the sound settings, then run Recording setup before the next call.";
    } else if (findings.systemMissing && !otherDevice) {
        nextStep = "If this was a call, check " + CaptureRunSummaries::systemAudioSourceName(run) +
                   " in the sound settings, then run Recording setup.";
    } else if (findings.firstGap) {
        // The names refer into `findings`, and the device to check depends on which source has the
        // gap.
        const auto& [source, gap] = *findings.firstGap;
        nextStep = name(source) + " audio missing " + span(gap) +
                   " — replay the saved audio around it. If this repeats, check " +
                   (source == Source::system ? CaptureRunSummaries::systemAudioSourceName(run)
                                             : std::string("the microphone input")) +
                   " in Recording setup.";
    } else if (findings.microphoneQuiet) {
        nextStep = "Play the mic recording to confirm your voice was captured; check the input device if it is silent.";
    } else if (const CaptureTimeline::Event* restart = firstOf(timeline, Kind::clockRestart)) {
        // If this last case does not match either, nextStep stays as it was, even under review: a
        // lone input change, for example, brings a warning but no advice.
        nextStep = "Replay around " + clock(restart->startSeconds) + " to check for a gap.";
    }
}

std::string CaptureReceipt::headline() const {
    switch (status) {
        case Status::complete:
            // With another device playing the meeting, the system track was not checked, so the
            // text vouches for the microphone alone.
            return captureMode == MeetingCaptureMode::otherDevice ? "Microphone recording saved" : "Both tracks saved";
        case Status::review: return "Capture needs review";
        case Status::failed: return "Part of the recording was not saved";
        case Status::interrupted: return "Recording was interrupted";
    }
    // Reached when `status` holds none of the four values; the wording is the cautious one.
    return "Capture needs review";
}

}  // namespace nolt
