// The log lines a recording leaves, read back from a real diagnostic log: the free space at the
// start with its low-disk warning, and the stop's facts and receipt.
#include <gtest/gtest.h>

#include "app/pipeline/CaptureDiagnostics.h"
#include "core/base/ManualClock.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

// Both tests call CaptureDiagnostics with a real DiagnosticLog configured on a scratch folder,
// then read the lines back and search them as JSON text. The mirror that the log is built with
// discards what it is sent, so the log checks rest on the lines read back. Lines pile up in one
// log during a test, so the checks depend on the order in which the calls wrote them.
class CaptureLogMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class CaptureDiagnosticsTest : public ::testing::Test {
protected:
    CaptureDiagnosticsTest() { log.configure(scratch / "logs"); }
    std::vector<std::string> lines() { return log.tail(100); }

    test::TemporaryDirectory scratch;
    ManualClock clock{Timestamp(800'000'000)};
    CaptureLogMirror mirror;
    // Declared last because it is built from clock and mirror, and members are constructed in
    // declaration order.
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), clock, mirror};
};

TEST_F(CaptureDiagnosticsTest, aStartBelowTwoBillionFreeBytesWarnsOfTheDisk) {
    struct Case {
        std::optional<std::int64_t> free;
        std::string logged;
        bool low;
    };
    // One byte under the limit warns and the limit itself does not. An unknown amount is logged as
    // -1, yet must not count as low.
    for (const Case& c : {Case{1'999'999'999, "1999999999", true}, Case{2'000'000'000, "2000000000", false},
                          Case{std::nullopt, "-1", false}}) {
        // The cases share one log, so their lines start at 0, 2 and 3.
        const std::size_t before = lines().size();
        CaptureDiagnostics::started(log, AIProvider::onDevice, c.free);
        const std::vector<std::string> now = lines();
        ASSERT_EQ(now.size(), before + (c.low ? 2 : 1));
        EXPECT_NE(now[before].find(R"("event":"recording.start")"), std::string::npos);
        EXPECT_NE(now[before].find(R"("freeBytes":)" + c.logged), std::string::npos) << now[before];
        if (c.low) {
            EXPECT_NE(now.back().find(R"("event":"disk.low")"), std::string::npos);
        }
    }
    EXPECT_TRUE(CaptureDiagnostics::freeBytes(std::filesystem::temp_directory_path()).has_value());
    EXPECT_FALSE(CaptureDiagnostics::freeBytes("/nowhere/at/all").has_value());
}

TEST_F(CaptureDiagnosticsTest, aStopLogsItsReasonCountsAndReceipt) {
    CaptureRunSummary run;
    run.startedAt = Timestamp(800'000'000);
    run.endedAt = Timestamp(800'000'065);
    run.microphoneBuffers = 640;
    run.microphoneFiles = 2;
    run.systemFiles = 1;
    CaptureTimeline timeline;
    using Kind = CaptureTimeline::Event::Kind;
    // Two gaps and one missing event give gaps 2 and missing 1; with no restart event,
    // clockRestarts stays 0.
    for (Kind kind : {Kind::gap, Kind::gap, Kind::missing}) timeline.events.push_back({.kind = kind});
    run.timeline = timeline;

    CaptureDiagnostics::stopped(log, run, DiagnosticValue::token("keep"));
    run.streamError = "the device went away";
    CaptureDiagnostics::stopped(log, run, DiagnosticValue::token("discard"));

    const std::vector<std::string> logged = lines();
    // A stop writes two lines, facts then receipt: 0 and 1 for keep, 2 and 3 for discard.
    ASSERT_EQ(logged.size(), 4u);
    for (const char* field :
         {R"("reason":"keep")", R"("durationSeconds":65)", R"("micBuffers":640)", R"("micSegments":2)",
          R"("systemSegments":1)", R"("gaps":2)", R"("missing":1)", R"("clockRestarts":0)", R"("streamError":false)"}) {
        EXPECT_NE(logged[0].find(field), std::string::npos) << field << " in " << logged[0];
    }
    // A stop without an error writes no level key at all.
    EXPECT_EQ(logged[0].find(R"("level")"), std::string::npos);
    EXPECT_NE(logged[1].find(R"("event":"receipt")"), std::string::npos);
    EXPECT_NE(logged[1].find(R"("status":)"), std::string::npos);
    EXPECT_NE(logged[2].find(R"("streamError":true)"), std::string::npos);
    EXPECT_NE(logged[2].find(R"("level":"error")"), std::string::npos);
    // The error's own text never reaches the log.
    EXPECT_EQ(logged[2].find("went away"), std::string::npos);
}

}  // namespace
}  // namespace nolt
