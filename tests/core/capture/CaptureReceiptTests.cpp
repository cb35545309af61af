// What the user reads after a run: the capture time and track texts, and the receipt's
// status, track summary, gaps, pauses, warnings and next step.
#include <gtest/gtest.h>

#include <limits>

#include "CaptureTestSupport.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/CaptureRunSummaries.h"

namespace nolt {
namespace {

using EventKind = CaptureTimeline::Event::Kind;
using Status = CaptureReceipt::Status;
using test::event;
using test::kMic;
using test::kSystem;
using test::segment;

TEST(CaptureTexts, ClockAndDurationTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Times are rounded to whole seconds before the form is chosen: 59.5 becomes 60 and reads
    // 01:00, and 3599.5 becomes 3600 and moves to the form with hours. A negative time reads as
    // zero, and NaN gives words instead of digits.
    const std::vector<std::pair<double, std::string>> clocks = {
        {65, "01:05"},     {3599, "59:59"},     {0, "00:00"},  {59.5, "01:00"},          {3599.5, "1:00:00"},
        {3600, "1:00:00"}, {36125, "10:02:05"}, {-3, "00:00"}, {nan, "Time unavailable"}};
    for (const auto& [seconds, text] : clocks) EXPECT_EQ(CaptureReceipt::clock(seconds), text) << seconds;
    // Rounding decides the unit too. 59.4 stays at 59 s while 59.5 reaches a full minute; from
    // there on minutes are rounded, so 89 s is 1 min and 90 s is 2 min. 5430 s is 90.5 min,
    // rounded to 91 and split into 1 h 31 min. A zero minute part is dropped, as in 1 h.
    const std::vector<std::pair<double, std::string>> durations = {
        {45, "45 s"},        {59.4, "59 s"}, {59.5, "1 min"}, {89, "1 min"},        {90, "2 min"},
        {3700, "1 h 2 min"}, {3600, "1 h"},  {7200, "2 h"},   {5430, "1 h 31 min"}, {nan, "Duration unavailable"}};
    for (const auto& [seconds, text] : durations) EXPECT_EQ(CaptureReceipt::briefDuration(seconds), text) << seconds;
    EXPECT_EQ(CaptureReceipt::span({65, 130}), "01:05–02:10");
}

// The second argument asks for the form used inside a sentence. It lowers the first letter of the
// built-in names, but a source with a name of its own, such as Phone, keeps its spelling.
TEST(CaptureTexts, TrackNames) {
    EXPECT_EQ(CaptureReceipt::name(std::nullopt), "Capture");
    EXPECT_EQ(CaptureReceipt::name(std::nullopt, true), "capture");
    EXPECT_EQ(CaptureReceipt::name(kMic), "Mic");
    EXPECT_EQ(CaptureReceipt::name(kMic, true), "mic");
    EXPECT_EQ(CaptureReceipt::name(kSystem, true), "system");
    EXPECT_EQ(CaptureReceipt::name(AudioArtifact::Source::imported), "Imported");
    EXPECT_EQ(CaptureReceipt::name(AudioArtifact::Source("Phone")), "Phone");
    EXPECT_EQ(CaptureReceipt::name(AudioArtifact::Source("Phone"), true), "Phone");
}

TEST(CaptureTexts, InterruptionTexts) {
    CaptureTimeline timeline;
    // A timeline without an interruption gives no text at all rather than an empty string.
    EXPECT_EQ(CaptureReceipt::interruptionSummary(timeline), std::nullopt);
    // 754 s is 12 min 34 s and 750 s is 12:30. The map has no entry for the system track, which
    // the text shows as a dash.
    timeline.interruption =
        CaptureTimeline::Interruption{.quitAtSeconds = 754, .recoveredSeconds = {{"microphone", 750}}};
    EXPECT_EQ(CaptureReceipt::interruptionSummary(timeline),
              "Nolt quit unexpectedly at 12:34. Recovered Mic 12:30 · System —; nothing after 12:34.");
    // The pause at 700 has no resume after it, so the run was still paused when it ended at 754
    // and the text says so.
    timeline.events = {event(EventKind::paused, 700, 700)};
    timeline.interruption->recoveredSeconds.clear();
    EXPECT_EQ(CaptureReceipt::interruptionSummary(timeline),
              "Nolt quit unexpectedly at 12:34 while paused. Recovered Mic — · System —; nothing after 12:34.");
    // The count changes the verb and the pronoun as well as the noun, so one and several are both
    // checked.
    EXPECT_EQ(CaptureReceipt::undecodableNote(1),
              "1 interrupted segment could not be decoded; its file remains in the meeting folder.");
    EXPECT_EQ(CaptureReceipt::undecodableNote(3),
              "3 interrupted segments could not be decoded; their files remain in the meeting folder.");
}

// A clean run of `seconds` on both tracks, loud, with its timeline.
CaptureRunSummary cleanRun(double seconds = 600) {
    CaptureRunSummary run;
    // Buffers and files must both be above zero on each track: a summary with no buffers, or with
    // buffers but no finished file, raises a concern of its own.
    run.microphoneBuffers = run.systemBuffers = 1000;
    run.microphoneFiles = run.systemFiles = 1;
    // 0.1 is far above the levels these tests treat as quiet, such as 0.001, so a test that wants
    // a level warning has to lower or clear the peak itself.
    run.microphonePeak = run.systemPeak = 0.1;
    run.clockRestarts = 0;
    // The microphone segment comes first and the system segment second. Tests that edit segments
    // by index rely on this order.
    run.timeline = CaptureTimeline{.sessionSeconds = seconds,
                                   .segments = {segment(kMic, 0, seconds, true), segment(kSystem, 0, seconds, true)}};
    return run;
}

TEST(CaptureReceipt, ARunWithoutATimelineShowsItsConcerns) {
    CaptureRunSummary run = cleanRun();
    // With no timeline there are no segments to measure, so the track summary is absent, while
    // status and warnings still follow from the counters of the summary.
    run.timeline.reset();
    const CaptureReceipt clean(run);
    EXPECT_EQ(clean.status, Status::complete);
    EXPECT_EQ(clean.headline(), "Both tracks saved");
    EXPECT_EQ(clean.trackSummary, std::nullopt);
    EXPECT_EQ(clean.nextStep, std::nullopt);
    // The same run gets another headline by mode alone: with another device only the microphone
    // track is expected.
    EXPECT_EQ(CaptureReceipt(run, MeetingCaptureMode::otherDevice).headline(), "Microphone recording saved");
    // Dropped buffers are a concern that needs no timeline, and one is enough to move the status
    // from complete to review.
    run.droppedBuffers = 2;
    const CaptureReceipt review(run);
    EXPECT_EQ(review.status, Status::review);
    EXPECT_EQ(review.warnings, CaptureRunSummaries::concerns(run));
}

TEST(CaptureReceipt, ACleanRun) {
    // 750 s is 12 min 30 s, the length both tracks show in the summary.
    const CaptureReceipt receipt(cleanRun(750));
    EXPECT_EQ(receipt.status, Status::complete);
    EXPECT_EQ(receipt.trackSummary, "Mic 12:30 · System 12:30");
    EXPECT_TRUE(receipt.gaps.empty());
    EXPECT_TRUE(receipt.warnings.empty());
    EXPECT_EQ(receipt.nextStep, std::nullopt);
}

TEST(CaptureReceipt, GapLinesAreCappedAtFour) {
    // Six gaps exceed the cap and four just meet it, so both sides of the limit are covered.
    for (const int ranges : {6, 4}) {
        CaptureRunSummary run = cleanRun();
        // The system track covers the whole session, so the gaps counted below are the
        // microphone's alone.
        run.timeline->segments = {segment(kSystem, 0, 600, true)};
        // Ten seconds missing at the start of each hundred, the last segment running to the end.
        for (int index = 0; index < ranges; ++index) {
            // The last segment must reach 600. With four ranges it would otherwise stop at 400 and
            // leave a fifth gap from 400 to 600, which would push the list over the cap.
            const double end = index == ranges - 1 ? 600 : (index + 1) * 100.0;
            // Index 0 gives 10 to 100 and index 1 gives 110 to 200, so the missing stretches are
            // 0–10, 100–110 and so on.
            run.timeline->segments.push_back(segment(kMic, index * 100.0 + 10, end, true));
        }
        const CaptureReceipt receipt(run);
        ASSERT_EQ(receipt.gaps.size(), 4u);
        EXPECT_EQ(receipt.gaps[0], "Mic audio missing 00:00–00:10");
        // The fourth line is a count only when there are more than four gaps: six gaps show three
        // and sum up the other three. With exactly four, the last one, starting at 300 s, is
        // written out in full.
        EXPECT_EQ(receipt.gaps[3], ranges == 6 ? "and 3 more gaps" : "Mic audio missing 05:00–05:10");
        EXPECT_EQ(receipt.status, Status::review);
        // The next step names the first gap only, whatever the number of gaps.
        EXPECT_EQ(receipt.nextStep,
                  "Mic audio missing 00:00–00:10 — replay the saved audio around it. If this "
                  "repeats, check the microphone input in Recording setup.");
    }
}

TEST(CaptureReceipt, PausesOfASecondOrMoreAreListed) {
    CaptureRunSummary run = cleanRun();
    // The first pause lasts 0.8 s and is left out. The second runs from 300 to 450, which is 150 s
    // or 2.5 min, rounded up to 3 min in the text.
    run.timeline->events = {event(EventKind::paused, 100, 100), event(EventKind::resumed, 100.8, 100.8),
                            event(EventKind::paused, 300, 300), event(EventKind::resumed, 450, 450)};
    const CaptureReceipt receipt(run);
    EXPECT_EQ(receipt.pauses, std::vector<std::string>{"Paused 05:00–07:30 (3 min)"});
    // A listed pause is no reason for review; the run is still complete.
    EXPECT_EQ(receipt.status, Status::complete);
}

TEST(CaptureReceipt, AnotherDeviceSkipsTheSystemTrack) {
    CaptureRunSummary run = cleanRun();
    run.timeline->segments = {segment(kMic, 0, 600, true)};
    // Peak, buffers and files are cleared together so that the summary agrees with a timeline that
    // has no system segment.
    run.systemPeak.reset();
    run.systemBuffers = run.systemFiles = 0;
    const CaptureReceipt receipt(run, MeetingCaptureMode::otherDevice);
    EXPECT_TRUE(receipt.gaps.empty());
    EXPECT_TRUE(receipt.warnings.empty());
    EXPECT_EQ(receipt.nextStep, std::nullopt);
    // The receipt carries a note about the mode in place of a gap or a warning for the track that
    // was not expected.
    EXPECT_TRUE(receipt.contextNote.has_value());
    EXPECT_EQ(receipt.trackSummary, "Mic 10:00 · System —");
    EXPECT_EQ(receipt.headline(), "Microphone recording saved");
    // The same run made for a call is missing its system track.
    const CaptureReceipt call(run);
    // Without a mode argument the receipt expects both tracks, so the same data now gives a gap
    // and a next step.
    EXPECT_EQ(call.gaps, std::vector<std::string>{"No system audio arrived"});
    EXPECT_EQ(call.nextStep,
              "If this was a call, check the output device's monitor in the sound settings, then run Recording setup.");
}

TEST(CaptureReceipt, FailuresAndTheirWarnings) {
    CaptureRunSummary streamFailure = cleanRun();
    // The event has no detail, so the warning falls back to unknown error. The event alone makes
    // the run failed, though both tracks are complete in the timeline.
    streamFailure.timeline->events = {event(EventKind::streamError, 30, 30)};
    const CaptureReceipt failed(streamFailure);
    EXPECT_EQ(failed.status, Status::failed);
    EXPECT_EQ(failed.headline(), "Part of the recording was not saved");
    EXPECT_EQ(failed.warnings, std::vector<std::string>{"Capture stopped unexpectedly at 00:30: unknown error."});

    CaptureRunSummary written = cleanRun();
    // The failure at 600 is followed by a new microphone segment at 630, which leaves 10:00–10:30
    // missing. That hole is the stretch the next step reports.
    CaptureTimeline::Event failure = event(EventKind::writeFailure, 600, 600, kMic);
    failure.detail = "Could not save microphone audio: No space left on device";
    written.timeline->events = {failure};
    written.timeline->segments[0].endSeconds = 600;
    written.timeline->segments.push_back(segment(kMic, 630, 700, true));
    written.timeline->sessionSeconds = 700;
    // The system segment grows with the session, or it would have a gap of its own from 600 to
    // 700.
    written.timeline->segments[1].endSeconds = 700;
    // The run's error repeats the event's detail word for word. It is reported once, in the form
    // that carries the time.
    written.streamError = failure.detail;
    CaptureReceipt receipt(written);
    EXPECT_EQ(receipt.status, Status::failed);
    EXPECT_EQ(receipt.warnings, std::vector<std::string>{*failure.detail + " (at 10:00)."});
    EXPECT_EQ(receipt.nextStep,
              "Mic audio could not be saved from 10:00–10:30 — free disk space before the next "
              "recording, then replay the saved parts to check what remains.");
    // An error that differs from the event's detail is not merged with it, and its warning comes
    // before the event's.
    written.streamError = "Another error";
    EXPECT_EQ(CaptureReceipt(written).warnings[0], "Capture reported an error: Another error");

    // With no missing stretch after it the place is the failure's time.
    written.timeline->segments = {segment(kMic, 0, 700, true), segment(kSystem, 0, 700, true)};
    written.streamError.reset();
    // The microphone segment now covers 0 to 700, so there is no range to name and the text says
    // after 10:00, the time of the event.
    EXPECT_EQ(CaptureReceipt(written).nextStep,
              "Mic audio could not be saved after 10:00 — free disk space before "
              "the next recording, then replay the saved parts to check what remains.");
}

TEST(CaptureReceipt, MissingTracksAndQuietLevels) {
    CaptureRunSummary none = cleanRun();
    // The buffer and file counts stay above zero here. The gaps come from the timeline, where
    // neither track has a segment.
    none.timeline->segments.clear();
    const CaptureReceipt empty(none);
    EXPECT_EQ(empty.gaps, (std::vector<std::string>{"No mic audio arrived", "No system audio arrived"}));
    EXPECT_EQ(empty.status, Status::review);
    // Both tracks are missing, and the advice for the microphone is the one given.
    EXPECT_EQ(empty.nextStep,
              "Choose a working microphone in the sound settings and check its input level, then run Recording setup.");

    CaptureRunSummary micOnly = cleanRun();
    micOnly.timeline->segments = {segment(kMic, 0, 600, true)};
    // The flag changes the gap text: the system track is said to be not recorded, rather than not
    // to have arrived.
    micOnly.microphoneOnly = true;
    micOnly.systemAudioEngine = "coreAudioTap";
    const CaptureReceipt onlyMic(micOnly);
    EXPECT_EQ(onlyMic.gaps, std::vector<std::string>{"System audio was not recorded (microphone only)"});
    EXPECT_EQ(onlyMic.nextStep,
              "Only your microphone was recorded. Make sure a sound server (PulseAudio or PipeWire) is "
              "running and the call plays through it in the sound settings, then run Recording setup "
              "before the next call.");

    CaptureRunSummary quiet = cleanRun();
    // A measured low peak and a peak that is absent give different warnings: the first says nearly
    // silent, the second that the level is unknown.
    quiet.microphonePeak = 0.001;
    quiet.systemPeak.reset();
    const CaptureReceipt levels(quiet);
    EXPECT_EQ(levels.warnings, (std::vector<std::string>{"Mic track was nearly silent.",
                                                         "System level could not be measured; play it to confirm."}));
    // With both warnings present the next step deals with the microphone.
    EXPECT_EQ(levels.nextStep,
              "Play the mic recording to confirm your voice was captured; check the input device if it is silent.");
}

TEST(CaptureReceipt, ClockRestartsAndFormatChanges) {
    CaptureRunSummary run = cleanRun();
    CaptureTimeline::Event change = event(EventKind::formatChange, 10, 10, kMic);
    change.detail = "48 kHz stereo → 44.1 kHz mono";
    // The restart is listed first although it happened later, at 75 s against 10 s, and the
    // warnings keep that order rather than sorting by time.
    run.timeline->events = {event(EventKind::clockRestart, 75, 75, kSystem), change};
    const CaptureReceipt receipt(run);
    EXPECT_EQ(receipt.status, Status::review);
    EXPECT_EQ(receipt.warnings,
              (std::vector<std::string>{
                  "Audio timing restarted at 01:15 (System); times after it are estimated.",
                  "Mic input changed at 00:10 (48 kHz stereo → 44.1 kHz mono); saved as a separate part."}));
    // The place to replay is the clock restart at 75 s, not the format change at 10 s.
    EXPECT_EQ(receipt.nextStep, "Replay around 01:15 to check for a gap.");
}

TEST(CaptureReceipt, AnInterruptedRunLeadsWithTheInterruption) {
    CaptureRunSummary run = cleanRun(754);
    // A write failure makes a run failed when it stands alone, as tested above. Here the
    // interruption outranks it, and the failure remains as a later warning.
    CaptureTimeline::Event failure = event(EventKind::writeFailure, 100, 100, kMic);
    run.timeline->events = {failure};
    // The microphone reaches 750 of 754 s and two files are undecodable, which calls for the
    // plural note.
    run.timeline->interruption = CaptureTimeline::Interruption{
        .quitAtSeconds = 754, .recoveredSeconds = {{"microphone", 750}}, .undecodableSegments = {"a.m4a", "b.m4a"}};
    const CaptureReceipt receipt(run);
    EXPECT_EQ(receipt.status, Status::interrupted);
    EXPECT_EQ(receipt.headline(), "Recording was interrupted");
    // An assertion, not an expectation, because the lines below index the warnings and must not
    // run on a shorter list.
    ASSERT_GE(receipt.warnings.size(), 3u);
    EXPECT_EQ(receipt.warnings[0], *CaptureReceipt::interruptionSummary(*run.timeline));
    EXPECT_EQ(receipt.warnings[1], CaptureReceipt::undecodableNote(2));
    EXPECT_EQ(receipt.warnings[2], "A write failed (at 01:40).");
    EXPECT_EQ(
        receipt.nextStep,
        "Process the meeting to transcribe the recovered audio, and add anything said after 12:34 to your notes.");
    // An entry of zero seconds counts as nothing recovered, the same as having no entry, so the
    // advice to process the meeting is replaced.
    run.timeline->interruption->recoveredSeconds = {{"microphone", 0}};
    EXPECT_EQ(CaptureReceipt(run).nextStep, "No audio could be recovered; add what you remember to your notes.");
}

}  // namespace
}  // namespace nolt
