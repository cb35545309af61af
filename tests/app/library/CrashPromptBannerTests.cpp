// The crash prompt at the top of the main window over a real diagnostics center that found the
// running marker of a run that died, and the real app model's recording state.
#include <gtest/gtest.h>

#include "app/feedback/DiagnosticsCenter.h"
#include "app/library/CrashPromptBanner.h"
#include "core/base/ManualClock.h"
#include "support/DiskFiles.h"
#include "app/library/LibraryFixture.h"

namespace nolt::test {
namespace {

// Plants the marker of a run that never ended, launches a diagnostics center on the same folder
// and reads what the banner offers as the model's recording state changes. The log folder ties the
// steps together: a launch finds there what an earlier run left, and terminate() closes a run
// cleanly. Tests that need an unrelated run therefore use another folder, and those that follow
// one incident across launches reuse the same one.
class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

// Counts the requests instead of opening anything, so a repeated one shows up.
class CountedReports final : public FeedbackOpener {
public:
    int reports = 0;
    void openFeedback() override { ++reports; }
};

class CrashPromptBannerTest : public LibraryFixture {
protected:
    // A diagnostics center launched after a run that died, recording or not.
    std::unique_ptr<DiagnosticsCenter> afterADeadRun(bool wasRecording, const std::string& folder = "logs") {
        // Hides the member of the same name, whose "clean" folder gets no marker from this helper.
        const std::filesystem::path logs = logsScratch / folder;
        SessionMarker earlier(diskFiles(), logs, 0x7ffffff0, [](std::int32_t) { return false; });
        EXPECT_TRUE(earlier.begin("1.1.0", "6", clock.now()).has_value());
        // Has to be set before the launch below reads the marker, as it decides which title the
        // banner shows.
        earlier.setRecording(wasRecording);
        auto center = std::make_unique<DiagnosticsCenter>(diskFiles(), clock, diagnosticLog, logs);
        center->launch("1.2.0", "7", {});
        return center;
    }

    TemporaryDirectory logsScratch;
    std::filesystem::path logs = logsScratch / "clean";
    ManualClock clock{Timestamp(800'000'000)};
    QuietMirror quiet;
    // Declared last because it is built from the clock and the mirror, and members are initialised
    // in declaration order.
    DiagnosticLog diagnosticLog{DiagnosticLog::Settings{}, diskFiles(), clock, quiet};
};

TEST_F(CrashPromptBannerTest, TellsOfTheUncleanExitOnlyWhileNoRecordingRunsOrStarts) {
    const std::unique_ptr<DiagnosticsCenter> diagnostics = afterADeadRun(false);
    const CrashPromptBanner banner(diagnostics.get(), *model, nullptr);
    ASSERT_TRUE(banner.content());
    EXPECT_EQ(banner.content()->title, CrashPromptBanner::title);

    const UUID meeting = add("Standup", 800'000'000);
    // A recording that is starting has no active ID here yet, so the banner must heed both values.
    // Each is set alone to show that either one hides it.
    model->startingID.set(meeting);
    EXPECT_FALSE(banner.content());
    model->startingID.set(std::nullopt);
    model->activeID.set(meeting);
    EXPECT_FALSE(banner.content());
    model->activeID.set(std::nullopt);
    // Hiding did not use up the incident: the same banner offers it again once both values are
    // clear.
    EXPECT_TRUE(banner.content());
}

TEST_F(CrashPromptBannerTest, SaysWhenTheRunDiedDuringARecording) {
    const std::unique_ptr<DiagnosticsCenter> diagnostics = afterADeadRun(true);
    const CrashPromptBanner banner(diagnostics.get(), *model, nullptr);
    ASSERT_TRUE(banner.content());
    EXPECT_EQ(banner.content()->title, CrashPromptBanner::titleDuringRecording);
}

TEST_F(CrashPromptBannerTest, OffersAReportOnlyWhereOneCanBeSentAndGoesAwayOnEitherAnswer) {
    const std::unique_ptr<DiagnosticsCenter> diagnostics = afterADeadRun(false);
    CrashPromptBanner tellOnly(diagnostics.get(), *model, nullptr);
    EXPECT_EQ(tellOnly.content(), (CrashPromptBanner::Content{.title = std::string(CrashPromptBanner::title)}));
    // Without an opener the call changes nothing, so the prompt stays until it is answered with
    // notNow().
    tellOnly.sendReport();
    EXPECT_TRUE(tellOnly.content());
    tellOnly.notNow();
    EXPECT_FALSE(tellOnly.content());

    EXPECT_FALSE(diagnostics->pendingIncident.get());
    EXPECT_FALSE(diagnostics->feedbackFromCrashPrompt.get());

    // A separate folder, because the first center has not been terminated and its run is still
    // open in "logs".
    const std::unique_ptr<DiagnosticsCenter> again = afterADeadRun(false, "again");
    CountedReports feedback;
    CrashPromptBanner withReports(again.get(), *model, &feedback);
    EXPECT_EQ(withReports.content(),
              (CrashPromptBanner::Content{.title = std::string(CrashPromptBanner::title),
                                          .explanation = std::string(CrashPromptBanner::explanation),
                                          .offersReport = true}));
    withReports.sendReport();
    // The first call already settled the incident, so the second must not open feedback again.
    withReports.sendReport();
    EXPECT_EQ(feedback.reports, 1);
    EXPECT_FALSE(withReports.content());
    EXPECT_TRUE(again->feedbackFromCrashPrompt.get());
}

TEST_F(CrashPromptBannerTest, ComesIntoViewOnlyOnceNoRecordingRunsAndIsNotOfferedAgainOnceShown) {
    const std::unique_ptr<DiagnosticsCenter> diagnostics = afterADeadRun(false);
    const UUID meeting = add("Standup", 800'000'000);
    model->activeID.set(meeting);
    CountedReports feedback;
    CrashPromptBanner banner(diagnostics.get(), *model, &feedback);
    // The banner has no content while a recording is active, so this call must not mark the
    // incident as seen.
    banner.shown();
    model->activeID.set(std::nullopt);
    diagnostics->terminate();
    // Not yet seen: the next launch offers it again.
    DiagnosticsCenter next(diskFiles(), clock, diagnosticLog, logsScratch / "logs");
    next.launch("1.2.0", "7", {});
    // The previous launch ended cleanly, so this incident is the unseen one carried over and not a
    // new one.
    ASSERT_TRUE(next.pendingIncident.get());
    CrashPromptBanner seen(&next, *model, &feedback);
    seen.shown();
    // Being shown only stops later launches from offering it; in this run the banner stays up
    // until answered.
    EXPECT_TRUE(seen.content());
    next.terminate();
    // The same folder once more: with the incident seen and the last run closed, nothing is left
    // to report.
    DiagnosticsCenter after(diskFiles(), clock, diagnosticLog, logsScratch / "logs");
    after.launch("1.2.0", "7", {});
    EXPECT_FALSE(after.pendingIncident.get());
    after.terminate();
}

TEST_F(CrashPromptBannerTest, StaysHiddenAfterACleanExitOrWithoutDiagnostics) {
    DiagnosticsCenter clean(diskFiles(), clock, diagnosticLog, logs);
    clean.launch("1.2.0", "7", {});
    EXPECT_FALSE(CrashPromptBanner(&clean, *model, nullptr).content());
    // A null center is a valid argument and simply gives no content.
    EXPECT_FALSE(CrashPromptBanner(nullptr, *model, nullptr).content());
    clean.terminate();
}

}  // namespace
}  // namespace nolt::test
