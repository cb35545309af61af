// The stored crash incident on real files: what "incidents.json" holds and what the center
// offers after each step of the prompt's life, and how a damaged file reads.
#include <gtest/gtest.h>

#include "app/feedback/CrashIncidents.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "core/base/ManualClock.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

// Takes the log's mirrored messages and drops them, so the tests judge only what the log itself
// holds.
class IncidentsMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

// The members are built in the order they stand here: the folder path needs the scratch folder,
// and the log needs the clock and the mirror.
class CrashIncidentsTest : public ::testing::Test {
protected:
    test::TemporaryDirectory scratch;
    std::filesystem::path logs = scratch / "logs";
    ManualClock clock{Timestamp(800'000'000)};
    IncidentsMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), clock, mirror};

    // Leaves the marker of a run that never ended. The process number is far above the largest
    // that Linux gives out, so a later launch finds no such process, and the marker is never ended
    // here.
    void leaveADeadRun(bool wasRecording) {
        SessionMarker earlier(test::diskFiles(), logs, 0x7ffffff0, [](std::int32_t) { return false; });
        ASSERT_TRUE(earlier.begin("1.1.0", "6", clock.now()).has_value());
        earlier.setRecording(wasRecording);
    }
    // Gives the raw text of the file, so the tests fix the exact keys and their order as well as
    // the values.
    std::string stored() { return test::readFile(logs / CrashIncidents::fileName); }
};

TEST_F(CrashIncidentsTest, crashReportsRaiseAnIncidentOnlyWhenNoneIsPendingAndAfterTheLastAnswer) {
    CrashIncidents incidents(test::diskFiles(), logs);
    // The first time is when the crash happened and the second when it was noticed. The stored
    // incident keeps the second, here 200.
    incidents.noteCrashReport(Timestamp(100), Timestamp(200));
    ASSERT_TRUE(incidents.state().pending);
    EXPECT_EQ(incidents.state().pending->kind, CrashIncident::Kind::crashReport);
    EXPECT_EQ(stored(), R"({"pending":{"kind":"crashReport","detectedAt":200,"wasRecording":false}})");

    // A pending incident is never replaced by a report; an unclean exit replaces it.
    incidents.noteCrashReport(Timestamp(300), Timestamp(400));
    EXPECT_EQ(incidents.state().pending->detectedAt, Timestamp(200));
    // An unclean exit takes the place of the pending report and brings its own time and recording
    // flag: 500 and true instead of 200 and false.
    incidents.recordUncleanExit(Timestamp(500), true);
    EXPECT_EQ(
        incidents.state().pending,
        (CrashIncident{.kind = CrashIncident::Kind::uncleanExit, .detectedAt = Timestamp(500), .wasRecording = true}));

    incidents.acknowledge(Timestamp(600));
    // Answering removes the pending incident from the file altogether and leaves just the time of
    // the answer, which later reports are measured against.
    EXPECT_EQ(stored(), R"({"acknowledgedAt":600})");
    // Without a pending incident the time does not move.
    incidents.acknowledge(Timestamp(700));
    EXPECT_EQ(incidents.state().acknowledgedAt, Timestamp(600));

    struct Case {
        double crashedAt;
        bool raises;
    };
    // The last answer was at 600. A crash at 599 or at exactly 600 counts as already answered, and
    // only 601 raises a new incident.
    for (const Case& c : {Case{599, false}, Case{600, false}, Case{601, true}}) {
        // A new object each time has to take the answer's time from the file, as a later run of
        // the program would.
        CrashIncidents again(test::diskFiles(), logs);
        again.noteCrashReport(Timestamp(c.crashedAt), Timestamp(800));
        EXPECT_EQ(again.state().pending.has_value(), c.raises) << c.crashedAt;
        // Clears the incident with the same time, so the stored limit remains 600 and a row added
        // after this one would meet the same state.
        if (c.raises) again.acknowledge(Timestamp(600));
    }
}

// Beyond text that is not JSON, the rows hold valid JSON of the wrong shape: an array, an incident
// without its recording flag, an unknown kind and a time given as text.
TEST_F(CrashIncidentsTest, aDamagedFileReadsAsTheEmptyState) {
    const std::vector<std::string> damaged{"",
                                           "not json",
                                           "[]",
                                           R"({"pending":{"kind":"uncleanExit","detectedAt":1}})",
                                           R"({"pending":{"kind":"other","detectedAt":1,"wasRecording":false}})",
                                           R"({"acknowledgedAt":"soon"})"};
    for (const std::string& text : damaged) {
        // Runs for every row, so creating the folder must also succeed when it already exists.
        ASSERT_TRUE(test::diskFiles().createFolder(logs));
        ASSERT_TRUE(test::diskFiles().replaceAtomically(logs / CrashIncidents::fileName, text));
        EXPECT_EQ(CrashIncidents(test::diskFiles(), logs).state(), CrashIncidents::State{}) << text;
    }
    // An unknown key beside a valid one does no harm: the time of the answer is still read.
    ASSERT_TRUE(
        test::diskFiles().replaceAtomically(logs / CrashIncidents::fileName, R"({"acknowledgedAt":5,"other":1})"));
    EXPECT_EQ(CrashIncidents(test::diskFiles(), logs).state().acknowledgedAt, Timestamp(5));
}

TEST_F(CrashIncidentsTest, theCenterAsksOncePerRunAndLogsEachAnswer) {
    // The marker must be there before the center launches, because the launch is what finds it and
    // raises the incident.
    leaveADeadRun(true);
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    ASSERT_TRUE(center.pendingIncident.get());
    EXPECT_TRUE(center.pendingIncident.get()->wasRecording);

    center.answerCrashPrompt(false);
    // Either answer ends the incident, but only a yes sets the request for the feedback window.
    EXPECT_FALSE(center.pendingIncident.get());
    EXPECT_FALSE(center.feedbackFromCrashPrompt.get());
    EXPECT_NE(log.tail(1).front().find(R"("event":"crashPrompt.answered")"), std::string::npos);
    EXPECT_NE(log.tail(1).front().find(R"("result":"notNow")"), std::string::npos);
    // The clock has not moved since the fixture was built, so the answer is stored with the
    // clock's starting time.
    EXPECT_EQ(stored(), R"({"acknowledgedAt":800000000})");

    // Answering again with nothing pending still logs and asks for the feedback window.
    center.answerCrashPrompt(true);
    EXPECT_TRUE(center.feedbackFromCrashPrompt.get());
    EXPECT_NE(log.tail(1).front().find(R"("result":"send")"), std::string::npos);
    EXPECT_EQ(stored(), R"({"acknowledgedAt":800000000})");
    center.terminate();
}

}  // namespace
}  // namespace nolt
