// The start steps of a main window: run in their order, every time a window is shown, and a
// service that is not built yet says so once.
#include <gtest/gtest.h>

#include "app/shell/StartSteps.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

TEST(StartSteps, runInTheirOrderEachTimeAWindowIsShown) {
    std::vector<int> ran;
    StartSteps steps;
    for (int step = 1; step <= 3; ++step) steps.add([&ran, step] { ran.push_back(step); });
    steps.run();
    steps.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(StartSteps, aStandInSaysOnceThatItStandsIn) {
    test::TemporaryDirectory logs;
    DiagnosticLog::shared().configure(logs.path());
    StartSteps steps;
    steps.add(StartSteps::standIn("calendar"));
    steps.add(StartSteps::standIn("recorderDevices"));
    steps.run();
    steps.run();
    const std::vector<std::string> lines = DiagnosticLog::shared().tail(10);
    DiagnosticLog::shared().configure(std::nullopt);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"startup.standIn","kind":"calendar")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("kind":"recorderDevices")"), std::string::npos);
}

}  // namespace
}  // namespace nolt
