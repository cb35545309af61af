// Live capture health: the warning chosen by priority and grace, the track states, the
// status texts and the pause bookkeeping.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "core/capture/CaptureHealth.h"

namespace nolt {
namespace {

using Warning = CaptureHealth::WarningKind;
using State = CaptureHealth::TrackState;
using test::kMic;
using test::kSystem;

const Timestamp kStart(800'000'000);

// Has a start time and nothing else: no buffers, no levels and no pause, the state right after
// recording begins.
CaptureHealth fresh() { return CaptureHealth{.startedAt = kStart}; }

// Both tracks delivering loud buffers up to `at`.
CaptureHealth arriving(Timestamp at) {
    // The start stays at kStart, so a health built for a later time is past the first seconds of
    // grace. A test changes one or two fields of this faultless state, and what it then sees comes
    // from that change.
    CaptureHealth health = fresh();
    health.microphoneBuffers = health.systemBuffers = 100;
    health.lastMicrophoneAt = health.lastSystemAt = at;
    health.microphoneLevel = health.systemLevel = 0.1;
    health.lastAudibleAt = health.lastMicrophoneAudibleAt = health.lastSystemAudibleAt = at;
    // Kept apart from the audible time, because the check for a silent system track uses it and
    // the quiet checks don't.
    health.lastSystemNonZeroAt = at;
    return health;
}

TEST(CaptureHealth, TheFirstSecondsAreGrace) {
    const CaptureHealth health = fresh();
    EXPECT_EQ(health.warningKind(kStart + 3), std::nullopt);
    EXPECT_EQ(health.trackState(kMic, kStart + 3), State::starting);
    EXPECT_EQ(health.trackState(kSystem, kStart + 3), State::starting);

    CaptureHealth micOnly = fresh();
    micOnly.microphoneOnly = true;
    // Recording the microphone only is a known fact from the first second, so it gets no grace. It
    // is left out of the banner, as the check below shows.
    EXPECT_EQ(micOnly.warningKind(kStart + 3), Warning::systemNotRecorded);
    EXPECT_EQ(micOnly.trackState(kSystem, kStart + 3), State::notRecorded);
    EXPECT_EQ(micOnly.bannerWarning(kStart + 3), std::nullopt);

    // Neither track has delivered anything by now, and the microphone is reported first.
    EXPECT_EQ(health.warningKind(kStart + 6), Warning::microphoneMissing);
    EXPECT_EQ(health.warning(kStart + 6), "No microphone buffers received yet. Check microphone access.");
    EXPECT_EQ(health.trackState(kMic, kStart + 6), State::notArriving);
    EXPECT_TRUE(health.needsAttention(kStart + 6));
}

TEST(CaptureHealth, WarningsByPriority) {
    // Each case starts from buffers that arrived at this very moment, so the unchanged state gives
    // no warning.
    const Timestamp now = kStart + 100;
    // The limits are read from the class, so the expected texts follow when a limit changes. The
    // cast drops the decimals that to_string would add to a floating-point value.
    const std::string stale = std::to_string(static_cast<int>(CaptureHealth::staleAfter));
    const std::string bothQuiet = std::to_string(static_cast<int>(CaptureHealth::bothQuietAfter));
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*change)(CaptureHealth&);
        // An empty kind means that no warning is expected; an empty text means that the text isn't
        // compared.
        std::optional<Warning> kind;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"a stream error outranks everything",
         [](CaptureHealth& h) {
             // Three faults at once: the microphone has also been without a buffer for 100 seconds
             // and two buffers were dropped. The stream error has to win over both.
             h.streamError = "device gone";
             h.droppedBuffers = 2;
             h.lastMicrophoneAt = kStart;
         },
         Warning::streamError, "Capture stopped unexpectedly: device gone"},
        {"dropped buffers", [](CaptureHealth& h) { h.droppedBuffers = 3; }, Warning::droppedBuffers,
         "3 audio buffer(s) could not be written."},
        {"one dropped buffer", [](CaptureHealth& h) { h.droppedBuffers = 1; }, Warning::droppedBuffers,
         "1 audio buffer(s) could not be written."},
        {"a clock restart", [](CaptureHealth& h) { h.clockRestarts = 1; }, Warning::clockRestart,
         "Audio timing restarted. Nolt saved a new segment; review the recording for a gap."},
        {"the microphone stalls", [](CaptureHealth& h) { h.lastMicrophoneAt = kStart + 94; },
         Warning::microphoneStalled, "No microphone buffers received for over " + stale + " seconds."},
        {"microphone only", [](CaptureHealth& h) { h.microphoneOnly = true; }, Warning::systemNotRecorded,
         "System audio isn't being recorded — only your microphone."},
        {"a system-audio issue", [](CaptureHealth& h) { h.systemAudioIssue = "The tap stopped."; },
         Warning::systemNotArriving, "The tap stopped."},
        {"system audio stalls", [](CaptureHealth& h) { h.lastSystemAt = kStart + 94; }, Warning::systemStalled,
         "No system-audio buffers received for over " + stale + " seconds."},
        {"no system buffer yet", [](CaptureHealth& h) { h.systemBuffers = 0; }, Warning::systemMissing,
         "No system-audio buffers received yet. Check system audio access."},
        {"both quiet for 31 s",
         [](CaptureHealth& h) {
             h.microphoneLevel = h.systemLevel = 0.001;
             // Last heard 31 seconds ago, just over the limit. The next case sits at exactly 30
             // seconds and gives no warning, so the comparison is strict.
             h.lastAudibleAt = kStart + 69;
         },
         Warning::bothQuiet,
         "Both audio tracks have been quiet for over " + bothQuiet + " seconds. Test the meeting audio."},
        {"both quiet for exactly 30 s",
         [](CaptureHealth& h) {
             h.microphoneLevel = h.systemLevel = 0.001;
             h.lastAudibleAt = kStart + 70;
         },
         std::nullopt, std::nullopt},
        {"system silent for a minute while the microphone hears",
         [](CaptureHealth& h) {
             // The system track has been without a nonzero sample for 60 seconds, yet the
             // microphone was heard 10 seconds ago. Sound in the room after the system fell silent
             // is what makes the silence suspicious.
             h.lastSystemNonZeroAt = kStart + 40;
             h.lastMicrophoneAudibleAt = kStart + 90;
         },
         Warning::systemSilent, std::nullopt},
        {"microphone last heard before the system went silent",
         [](CaptureHealth& h) {
             // The same silence, but the microphone was last heard at 30, before the system's last
             // sample at 40. Nothing shows that a meeting is still going on, so there is no
             // warning.
             h.lastSystemNonZeroAt = kStart + 40;
             h.lastMicrophoneAudibleAt = kStart + 30;
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one change can't leak into the next.
        CaptureHealth health = arriving(now);
        c.change(health);
        EXPECT_EQ(health.warningKind(now), c.kind) << c.name;
        if (c.text) {
            EXPECT_EQ(health.warning(now), c.text) << c.name;
        }
    }
    CaptureHealth issue = arriving(now);
    issue.systemAudioIssue = "The tap stopped.";
    // An issue with the system audio is a warning and needs attention, but the banner leaves it
    // out.
    EXPECT_EQ(issue.bannerWarning(now), std::nullopt);
    EXPECT_EQ(issue.trackState(kSystem, now), State::notArriving);
    EXPECT_TRUE(issue.needsAttention(now));
}

TEST(CaptureHealth, WhilePausedOnlyTheRunsOwnFailuresWarn) {
    // At the time checked the last buffers are 190 seconds old, which would be a stall if the
    // recording weren't paused. No buffers are expected during a pause.
    CaptureHealth health = arriving(kStart + 10);
    health.pausedAt = kStart + 20;
    const Timestamp now = kStart + 200;
    EXPECT_EQ(health.warningKind(now), std::nullopt);
    EXPECT_EQ(health.bannerWarning(now), std::nullopt);
    EXPECT_EQ(health.trackState(kMic, now), State::paused);
    EXPECT_EQ(health.trackState(kSystem, now), State::paused);
    // The changes add up from here on. Microphone-only shows through the pause, and the dropped
    // buffer then outranks it, so the order of priority also holds while paused.
    health.microphoneOnly = true;
    EXPECT_EQ(health.warningKind(now), Warning::systemNotRecorded);
    EXPECT_EQ(health.trackState(kSystem, now), State::notRecorded);
    health.droppedBuffers = 1;
    EXPECT_EQ(health.warningKind(now), Warning::droppedBuffers);
}

TEST(CaptureHealth, AResumeCountsAsASignOfLife) {
    CaptureHealth health = arriving(kStart + 10);
    health.pausedAt = kStart + 20;
    // The pause from 20 to 300 adds 280 seconds to the completed total.
    health.resume(kStart + 300);
    EXPECT_EQ(health.completedPauseSeconds, 280);
    // The last buffer is 292 seconds old, but the time since a track's last sign is counted from
    // the resume, so 2 seconds are fine and 6 are a stall. Without this each resume would start
    // with a false warning.
    EXPECT_EQ(health.warningKind(kStart + 302), std::nullopt);
    EXPECT_EQ(health.trackState(kMic, kStart + 302), State::arriving);
    EXPECT_EQ(health.warningKind(kStart + 306), Warning::microphoneStalled);

    // Resuming without a pause must leave every field as it was.
    CaptureHealth notPaused = fresh();
    notPaused.resume(kStart + 5);
    EXPECT_EQ(notPaused, fresh());
    // If the clock goes backwards, the pause counts as 0 seconds and not as minus 5, so the total
    // can't shrink.
    CaptureHealth backwards = fresh();
    backwards.pausedAt = kStart + 10;
    backwards.resume(kStart + 5);
    EXPECT_EQ(backwards.completedPauseSeconds, 0);
}

TEST(CaptureHealth, QuietTracksTurnQuietAfterTenSeconds) {
    const Timestamp now = kStart + 100;
    // The level is low in all three rows, so the time of the last sound decides. After 9 seconds
    // the track still counts as arriving, which bridges pauses in speech; a track with no sound so
    // far is quiet at once.
    for (const auto& [audible, state] : std::vector<std::pair<std::optional<Timestamp>, State>>{
             {now - 9, State::arriving}, {now - 11, State::quiet}, {std::nullopt, State::quiet}}) {
        CaptureHealth health = arriving(now);
        health.microphoneLevel = 0.001;
        health.lastMicrophoneAudibleAt = audible;
        EXPECT_EQ(health.trackState(kMic, now), state);
    }
    // Any track other than the microphone is judged as the system track.
    CaptureHealth health = arriving(now);
    // The microphone stays loud, so quiet can only come from the system fields.
    health.systemLevel = 0.001;
    health.lastSystemAudibleAt = now - 11;
    EXPECT_EQ(health.trackState(AudioArtifact::Source::imported, now), State::quiet);
}

TEST(CaptureHealth, StatusTexts) {
    // 245 seconds are 4 minutes and 5 seconds. The system track was last heard 45 seconds before,
    // well past the ten seconds, and shows as quiet.
    CaptureHealth health = arriving(kStart + 245);
    health.systemLevel = 0.001;
    health.lastSystemAudibleAt = kStart + 200;
    EXPECT_EQ(health.elapsedText(kStart + 245), "04:05");
    EXPECT_EQ(health.liveStatusLine(kStart + 245), "Recording 04:05 · Mic arriving · System quiet");
    // From 240 to 245 makes a pause of 5 seconds. No earlier pause was completed, so the current
    // and the total pause are equal. Paused then replaces both track states in the line, including
    // the quiet one.
    health.pausedAt = kStart + 240;
    EXPECT_EQ(health.pausedText(kStart + 245), "00:05");
    EXPECT_EQ(health.currentPauseSeconds(kStart + 245), 5);
    EXPECT_EQ(health.pausedSeconds(kStart + 245), 5);
    EXPECT_EQ(health.liveStatusLine(kStart + 245), "Paused 00:05 · Mic paused · System paused");
    // Without a time the snapshot's counts.
    health.snapshotAt = kStart + 250;
    // The snapshot was taken at 250, ten seconds into the pause.
    EXPECT_EQ(health.pausedText(), "00:10");
    EXPECT_EQ(CaptureHealth::label(State::notArriving), "not arriving");
    EXPECT_EQ(CaptureHealth::label(State::notRecorded), "not recorded");
    // A new kind changes this count, a reminder to give it a priority and a case above.
    EXPECT_EQ(CaptureHealth::allWarningKinds().size(), 11u);
    // This is the name of the kind, not the sentence shown to the user.
    EXPECT_EQ(CaptureHealth::text(Warning::systemSilent), "systemSilent");
}

TEST(CaptureHealth, SystemAudioProblemDependsOnMicrophoneOnly) {
    // Both texts are set, so the flag alone picks one: the issue while system audio is being
    // recorded, the fallback once only the microphone is.
    CaptureHealth health = fresh();
    health.systemAudioFallback = "Recording the microphone only.";
    health.systemAudioIssue = "Stalled.";
    EXPECT_EQ(health.systemAudioProblem(), "Stalled.");
    health.microphoneOnly = true;
    EXPECT_EQ(health.systemAudioProblem(), "Recording the microphone only.");
}

}  // namespace
}  // namespace nolt
