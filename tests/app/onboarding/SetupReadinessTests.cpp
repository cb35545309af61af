// The readiness verdict from the audio check: without a report the error, then the stored
// receipt's build, devices and levels decide; with a report, its tracks' findings and whether
// it passed, per capture mode.
#include <gtest/gtest.h>

#include <limits>

#include "app/onboarding/SetupReadiness.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using namespace SetupReadiness;

// The route stored in `readyReceipt()`. `otherOutput` shares its input and changes the output, so
// a mismatch on the output alone must reject the receipt.
const AudioRouteIdentity sameDevices{.inputUID = "mic", .outputUID = "speakers"};
const AudioRouteIdentity otherOutput{.inputUID = "mic", .outputUID = "headset"};

// Valid for "build-1" on `sameDevices`. Rows invalidate it by passing a different fingerprint or
// route, or by changing a copy.
AudioCheckReceipt readyReceipt() {
    AudioCheckReceipt made;
    made.executableFingerprint = "build-1";
    made.checkedAt = Timestamp(800'000'000);
    made.microphoneLevel = 0.03;
    made.systemLevel = 0.01;
    made.routeIdentity = sameDevices;
    return made;
}

// An empty `level` stands for a peak that is not known, which differs from a measured 0. The other
// fields are the same for each track, so source and level are what tell tracks apart.
CaptureDiagnosticTrack readinessTrack(const Source& source, std::optional<double> level) {
    return CaptureDiagnosticTrack{
        .source = source, .buffers = 40, .maxLevel = level, .file = "check.m4a", .durationSeconds = 8};
}

// Fields other than the tracks keep their defaults; a test that needs a changed route sets that
// flag on the result.
CaptureDiagnosticReport readinessReport(std::vector<CaptureDiagnosticTrack> tracks) {
    CaptureDiagnosticReport made;
    made.tracks = std::move(tracks);
    return made;
}

TEST(SetupReadiness, withoutAReportTheErrorThenTheReceiptDecide) {
    struct Row {
        std::string what;
        bool failed;
        std::optional<AudioCheckReceipt> receipt;
        std::optional<std::string> fingerprint;
        std::optional<AudioRouteIdentity> route;
        Verdict expected;
    };
    // A copy that differs in its fingerprint alone, so the row using it can fail for no other
    // reason.
    AudioCheckReceipt otherBuild = readyReceipt();
    otherBuild.executableFingerprint = "build-0";
    // Each `NotChecked` row spoils or removes one thing from the "same devices" row. An unknown
    // route or fingerprint counts as a mismatch, not as a match by default. The last row keeps
    // everything valid but marks the check as failed, and the failure outranks the receipt.
    const std::vector<Row> rows{
        {"a receipt of another build", false, otherBuild, "build-1", sameDevices, NotChecked{}},
        {"the output device changed", false, readyReceipt(), "build-1", otherOutput, NotChecked{}},
        {"the same devices", false, readyReceipt(), "build-1", sameDevices, Ready{Timestamp(800'000'000), 0.03, 0.01}},
        {"no known route", false, readyReceipt(), "build-1", std::nullopt, NotChecked{}},
        {"no fingerprint", false, readyReceipt(), std::nullopt, sameDevices, NotChecked{}},
        {"no receipt", false, std::nullopt, "build-1", sameDevices, NotChecked{}},
        {"the check failed", true, readyReceipt(), "build-1", sameDevices, NeedsAttention{}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(verdict(std::nullopt, row.failed, row.receipt, row.fingerprint, row.route,
                          MeetingCaptureMode::thisComputer),
                  row.expected)
            << row.what;
    }
}

TEST(SetupReadiness, withAReportItsTracksDecide) {
    CaptureDiagnosticReport routeChanged =
        readinessReport({readinessTrack(Source::microphone, 0.02), readinessTrack(Source::system, 0.01)});
    // Both levels are audible, so the changed route is the sole reason for this report not to
    // pass. Its row therefore expects `NeedsAttention` with no source listed.
    routeChanged.routeChangedDuringCheck = true;
    struct Row {
        std::string what;
        CaptureDiagnosticReport report;
        MeetingCaptureMode mode;
        Verdict expected;
    };
    // A missing track counts like a silent one: with no tracks, both sources are listed. With
    // another device the system track may be silent or absent, and the ready verdict gives its
    // level as 0. Levels of 0.01 and 0.02 pass here, while 0.0001 does not.
    const std::vector<Row> rows{
        {"both tracks have signal",
         readinessReport({readinessTrack(Source::microphone, 0.02), readinessTrack(Source::system, 0.01)}),
         MeetingCaptureMode::thisComputer, Ready{std::nullopt, 0.02, 0.01}},
        {"a silent system track",
         readinessReport({readinessTrack(Source::microphone, 0.02), readinessTrack(Source::system, 0.0001)}),
         MeetingCaptureMode::thisComputer, NeedsAttention{{Source::system}}},
        {"no tracks", readinessReport({}), MeetingCaptureMode::thisComputer,
         NeedsAttention{{Source::microphone, Source::system}}},
        {"signal on both, but the route changed", routeChanged, MeetingCaptureMode::thisComputer, NeedsAttention{}},
        {"another device: only the microphone matters",
         readinessReport({readinessTrack(Source::microphone, 0.02), readinessTrack(Source::system, 0.0)}),
         MeetingCaptureMode::otherDevice, Ready{std::nullopt, 0.02, 0}},
        {"another device with a silent microphone", readinessReport({readinessTrack(Source::microphone, 0.0001)}),
         MeetingCaptureMode::otherDevice, NeedsAttention{{Source::microphone}}},
    };
    for (const Row& row : rows) {
        // No receipt is passed, so a ready verdict here can come from nothing but the report.
        EXPECT_EQ(verdict(row.report, false, std::nullopt, "build-1", sameDevices, row.mode), row.expected) << row.what;
    }
}

// A peak that is unknown or not a number is no level: its source fails, never reads as 0.
TEST(SetupReadiness, aSourceWithoutAUsableLevelFails) {
    // Every ordered comparison with NaN is false, so a test such as "level below the limit" would
    // let it through as audible. These rows guard against that.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        std::string what;
        std::optional<double> microphone;
        std::optional<double> system;
        MeetingCaptureMode mode;
        Verdict expected;
    };
    // For this computer, each unusable level puts its own source in the list. For another device a
    // missing system level does no harm and is given as 0, but the microphone still needs a real
    // number.
    const std::vector<Row> rows{
        {"no microphone level", std::nullopt, 0.01, MeetingCaptureMode::thisComputer,
         NeedsAttention{{Source::microphone}}},
        {"no system level", 0.02, std::nullopt, MeetingCaptureMode::thisComputer, NeedsAttention{{Source::system}}},
        {"no level on either track", std::nullopt, std::nullopt, MeetingCaptureMode::thisComputer,
         NeedsAttention{{Source::microphone, Source::system}}},
        {"a microphone level that is not a number", notANumber, 0.01, MeetingCaptureMode::thisComputer,
         NeedsAttention{{Source::microphone}}},
        {"a system level that is not a number", 0.02, notANumber, MeetingCaptureMode::thisComputer,
         NeedsAttention{{Source::system}}},
        {"another device without a microphone level", std::nullopt, 0.01, MeetingCaptureMode::otherDevice,
         NeedsAttention{{Source::microphone}}},
        {"another device with a microphone level that is not a number", notANumber, 0.01,
         MeetingCaptureMode::otherDevice, NeedsAttention{{Source::microphone}}},
        {"another device without a system level", 0.02, std::nullopt, MeetingCaptureMode::otherDevice,
         Ready{std::nullopt, 0.02, 0}},
    };
    for (const Row& row : rows) {
        // Both tracks are present in each row, so a failing source fails for its level and not for
        // a missing track.
        const CaptureDiagnosticReport report = readinessReport(
            {readinessTrack(Source::microphone, row.microphone), readinessTrack(Source::system, row.system)});
        EXPECT_EQ(verdict(report, false, std::nullopt, "build-1", sameDevices, row.mode), row.expected) << row.what;
    }
}

// The failure flag counts only when there is no report: with passing tracks, the verdict is ready
// although `failed` is true.
TEST(SetupReadiness, aReportDecidesEvenWhenTheCheckAlsoFailed) {
    const CaptureDiagnosticReport passing =
        readinessReport({readinessTrack(Source::microphone, 0.02), readinessTrack(Source::system, 0.01)});
    // Fingerprint and route are empty too, which shows that a report needs neither. The expected
    // value is wrapped in `Verdict(...)` so that both sides have the same type and the commas in
    // the braces do not split the macro's arguments.
    EXPECT_EQ(verdict(passing, true, std::nullopt, std::nullopt, std::nullopt, MeetingCaptureMode::thisComputer),
              Verdict(Ready{std::nullopt, 0.02, 0.01}));
}

}  // namespace
}  // namespace nolt
