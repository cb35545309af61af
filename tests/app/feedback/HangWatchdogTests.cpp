// The hang watchdog over a real loop on this thread: a loop that keeps answering is never
// reported, a loop stalled for 3 s is reported once, as a "hang" report (JSON, naming the
// program, which lies in the home folder, "~/...") whose frames addr2line names at the stalled
// function, and raises no crash incident.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/HangWatchdog.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/json/JSONDocument.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "ReportFrames.h"

namespace nolt {
namespace {

class HangMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

[[gnu::noinline]] void stallTheLoopForThreeSeconds() {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Kept a frame of its own rather than a tail call.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

TEST(HangWatchdogTest, aStalledLoopIsReportedOnceWithItsStackAndAnAnsweringOneNever) {
    // As when a clone in the home is built and run.
    const test::ScopedEnvironmentVariable home("HOME", test::homeAboveThisProgram().string());
    test::TemporaryDirectory scratch;
    const std::filesystem::path logs = scratch / "logs";
    ManualClock clock{Timestamp(800'000'000)};
    HangMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), clock, mirror};
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    ManualLoop loop;
    std::atomic<int> hangs{0};
    {
        HangWatchdog watchdog(loop, [&](const std::string& record) {
            center.hangSampled(record);
            ++hangs;
        });
        // Answering for longer than the silence allowed: nothing.
        EXPECT_FALSE(loop.runUntil([&] { return hangs > 0; }, 3.0));
        stallTheLoopForThreeSeconds();
        EXPECT_TRUE(loop.runUntil([&] { return hangs > 0; }, 2.0));
        // Answering again: the one stall stays one report.
        EXPECT_FALSE(loop.runUntil([&] { return hangs > 1; }, 1.0));
    }
    EXPECT_EQ(hangs, 1);

    const std::vector<std::filesystem::path> reports = center.crashReports().files();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports.front().filename().string().starts_with("hang-"));
    EXPECT_FALSE(center.pendingIncident.get());
    log.flush();
    const std::string last = log.tail(1).front();
    EXPECT_NE(last.find(R"("event":"crashReport.received")"), std::string::npos) << last;
    EXPECT_NE(last.find(R"("kind":"hang")"), std::string::npos) << last;

    const std::string text = test::readFile(reports.front());
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    ASSERT_TRUE(document) << text;
    std::expected<JSONObject, JSONError> report = document->root().object();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->required<std::string_view>("kind").value_or(""), "hang");
    EXPECT_TRUE(test::programNamedUnderTheHome(*report)) << text;
    std::expected<JSONArray, JSONError> frames = report->required<JSONArray>("frames");
    ASSERT_TRUE(frames);
    EXPECT_TRUE(test::someFrameNames(*frames, "stallTheLoopForThreeSeconds")) << text;
    center.terminate();
}

}  // namespace
}  // namespace nolt
