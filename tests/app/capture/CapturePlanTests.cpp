/*
 * Checks how a capture picks its audio engines and what the user is told when a choice fails. An
 * engine setting resolves to a concrete engine, which together with a flag gives a first plan, and
 * that plan yields an optional fallback and a microphone-only plan. The later tests follow a tap
 * failure into its sentences, its diagnostic fields and the notices built on it, then a microphone
 * failure into its text. Most expected sentences are spelled out here, so a change of wording has
 * to be made on both sides.
 */
#include "app/capture/CapturePlan.h"

#include <gtest/gtest.h>

#include "app/capture/CaptureStartError.h"
#include "app/capture/MicrophoneStartFailure.h"
#include "app/capture/SystemAudioFallback.h"

namespace nolt {
namespace {

using Mic = CapturePlan::Microphone;
using Tap = SystemAudioTapFailure;
constexpr auto tapEngine = ResolvedSystemAudioEngine::applicationAudio;
constexpr auto standardEngine = ResolvedSystemAudioEngine::outputMonitor;

TEST(CapturePlan, onlyAnExplicitChoiceGivesTheCallAppEngine) {
    EXPECT_EQ(resolve(SystemAudioEngine::applicationAudio), tapEngine);
    EXPECT_EQ(resolve(SystemAudioEngine::automatic), standardEngine);
    EXPECT_EQ(resolve(SystemAudioEngine::outputMonitor), standardEngine);
    // Stored words differ from the enumerator names: "coreAudioTap" reads as applicationAudio, and
    // outputMonitor is written as "screenCaptureKit". Renaming an enumerator must leave these
    // strings alone.
    EXPECT_EQ(systemAudioEngineFromText("coreAudioTap"), SystemAudioEngine::applicationAudio);
    EXPECT_EQ(systemAudioEngineFromText("tap"), std::nullopt);
    // "automatic" is a setting and not an engine that can run: resolve() has already turned it
    // into outputMonitor, so the resolved parser rejects it.
    EXPECT_EQ(resolvedSystemAudioEngineFromText("automatic"), std::nullopt);
    EXPECT_EQ(storedText(standardEngine), "screenCaptureKit");
}

TEST(CapturePlan, firstPlanAndFallbacks) {
    struct Case {
        CapturePlan plan;
        std::optional<CapturePlan> fallback;
        CapturePlan microphoneOnly;
    };
    // Plans on the standard engine have no fallback. A tap plan falls back to the standard engine
    // with its last field true, and its microphone is chosen anew: audioEngine(false) becomes
    // standardStream, while audioEngine(true) stays. microphoneOnly() keeps the engine, but turns
    // standardStream into audioEngine(false).
    const Case cases[] = {
        {CapturePlan::initial(standardEngine, false), std::nullopt, {standardEngine, Mic::audioEngine(false), false}},
        {CapturePlan::initial(standardEngine, true), std::nullopt, {standardEngine, Mic::audioEngine(true), false}},
        {CapturePlan::initial(tapEngine, false),
         CapturePlan{standardEngine, Mic::standardStream(), true},
         {tapEngine, Mic::audioEngine(false), false}},
        {CapturePlan{tapEngine, Mic::audioEngine(true), false},
         CapturePlan{standardEngine, Mic::audioEngine(true), true},
         {tapEngine, Mic::audioEngine(true), false}},
    };
    // The table compares what follows from a plan, not the microphone that initial() put in it, so
    // that first choice is checked directly.
    EXPECT_EQ(CapturePlan::initial(standardEngine, false).microphone, Mic::standardStream());
    EXPECT_EQ(CapturePlan::initial(tapEngine, false).microphone, Mic::audioEngine(false));
    EXPECT_EQ(CapturePlan::initial(tapEngine, true).microphone, Mic::audioEngine(true));
    for (const Case& c : cases) {
        EXPECT_EQ(c.plan.fallback(), c.fallback);
        EXPECT_EQ(c.plan.microphoneOnly(), c.microphoneOnly);
    }
}

TEST(SystemAudioTapFailure, textsComeFromReasonPhrasesNeverFromTheStatus) {
    const std::string create = "the sound server could not record the call app's audio";
    const std::string start = "the sound server could not start recording the call app's audio";
    // Five kinds share two phrases: tapCreation and formatUnavailable use the first, the three
    // later steps use the second.
    const std::pair<Tap, std::string> cases[] = {
        {Tap::withStatus(Tap::Kind::tapCreation, -50), create},    {{Tap::Kind::formatUnavailable, {}}, create},
        {Tap::withStatus(Tap::Kind::aggregateCreation, 7), start}, {Tap::withStatus(Tap::Kind::ioProc, -50), start},
        {Tap::withStatus(Tap::Kind::deviceStart, 3), start},
    };
    for (const auto& [failure, phrase] : cases) {
        EXPECT_EQ(failure.errorDescription(), "System audio could not start because " + phrase + ".");
        EXPECT_EQ(failure.fallbackNotice(), "System audio used the standard recorder because " + phrase + ".");
        // Two rows carry the status -50. Searching for "50" finds the number with or without its
        // sign.
        EXPECT_EQ(failure.errorDescription().find("50"), std::string::npos);
    }
    const DiagnosticFields io = Tap::withStatus(Tap::Kind::ioProc, -50).diagnosticFields();
    // Stops the test on a null result, because the next line dereferences it.
    ASSERT_NE(io.find(DiagnosticField::errorCode), nullptr);
    EXPECT_EQ(io.find(DiagnosticField::errorCode)->rendered(), "-50");
    EXPECT_EQ(io.find(DiagnosticField::kind)->rendered(), "\"ioProc\"");
    // Without a status the error code field is absent, not zero.
    const Tap denied{Tap::Kind::permissionNotGranted, {}};
    EXPECT_EQ(denied.diagnosticFields().find(DiagnosticField::errorCode), nullptr);
}

TEST(SystemAudioFallback, noticesAndReasons) {
    const Tap denied{Tap::Kind::permissionNotGranted, {}};
    const std::string phrase(denied.reasonPhrase());
    EXPECT_EQ(SystemAudioFallback::standardEngine(denied).notice(), denied.fallbackNotice());
    // The standard engine still records system audio, so there is a notice but no reason for a
    // missing track.
    EXPECT_EQ(SystemAudioFallback::standardEngine(denied).systemAudioReason(), std::nullopt);

    // The message is trimmed at both ends to fit inside the parentheses: the leading ". " and the
    // final ". " go, while the period between its two sentences stays.
    const auto failed = SystemAudioFallback::microphoneOnly(
        denied, SystemAudioFallback::StandardEngineProblem::failedWith(". The output went away. It is gone. "));
    EXPECT_EQ(failed.systemAudioReason(),
              phrase + ", and the standard recorder could not start (The output went away. It is gone)");
    const auto notPermitted =
        SystemAudioFallback::microphoneOnly(denied, SystemAudioFallback::StandardEngineProblem::notPermitted());
    EXPECT_EQ(notPermitted.systemAudioReason(),
              phrase + ", and the sound server offers no output for Nolt to record either");
    EXPECT_EQ(notPermitted.notice(),
              "Only your microphone is being recorded. System audio (the other side of a call) is not, because " +
                  *notPermitted.systemAudioReason() +
                  ". Make sure a sound server (PulseAudio or PipeWire) is running and the call plays through it in "
                  "the sound settings, then run Recording setup.");
}

TEST(MicrophoneStartFailure, addsOnePeriodAndTheSystemAudioReason) {
    // The first message already ends with a period and the second does not, yet both texts end
    // with exactly one.
    const std::pair<MicrophoneStartFailure, std::string> cases[] = {
        {{"No microphone input is available. Choose an input in the sound settings.", std::nullopt},
         "The microphone could not record: No microphone input is available. Choose an input in the sound "
         "settings."},
        {{"the device is busy", std::nullopt}, "The microphone could not record: the device is busy."},
        {{"the device is busy", "no sound server runs"},
         "The microphone could not record: the device is busy. System audio could not start either: no sound "
         "server runs."},
    };
    for (const auto& [failure, text] : cases) {
        EXPECT_EQ(failure.errorDescription(), text);
        // Wrapping the failure in a CaptureStartError must not alter its text.
        EXPECT_EQ(describe(CaptureStartError(failure)), text);
    }
}

}  // namespace
}  // namespace nolt
