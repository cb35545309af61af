// The "Send Feedback" window over a real diagnostics center in a scratch logs folder: a report
// with its diagnostic log sent over the real libcurl transport to the loopback HTTPS server
// (the server gets the archive, the window shows the receipt); the passage preset, before and
// while the window is shown, with the passage's words only when included; the log preview.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/feedback/FeedbackWindow.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/DiskFiles.h"
#include "support/HeldWorkers.h"
#include "support/TestSupport.h"
#include "support/app/FakeFeedbackFacts.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/platform/FakeDesktop.h"

namespace nolt {
namespace {

class WindowMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class FeedbackWindowTest : public ::testing::Test {
protected:
    FeedbackWindowTest() { center.launch("1.2.0", "7", {}); }
    ~FeedbackWindowTest() override { center.terminate(); }

    static PassageFeedbackContext passage() {
        return PassageFeedbackContext{.kind = PassageProblem::wrongWords,
                                      .source = "microphone",
                                      .seconds = 75,
                                      .excerpt = "We ship on Friday.",
                                      .vocabulary = std::vector<std::string>{"Kubernetes"}};
    }

    test::TemporaryDirectory scratch;
    ManualLoop loop;
    WindowMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), loop.clock(), mirror};
    DiagnosticsCenter center{test::diskFiles(), loop.clock(), log, scratch / "logs"};
    PosixFileSystem files;
    test::LoopbackHTTPServer server{test::LoopbackHTTPServer::Security::testAuthorityTLS};
    CurlHTTPTransport transport{files, {.certificateAuthorities = test::LoopbackHTTPServer::testAuthority()}};
    Published<std::optional<PassageFeedbackContext>> passageFeedback{std::nullopt};
    FreedesktopTrash trash{files, scratch / "Trash", ::getuid()};
    test::FakeDesktop desktop{trash};
    FakeFeedbackFacts facts;
    ThreadPool workers{2, "feedback"};
    FeedbackWindow window{FeedbackWindow::Services{.loop = loop,
                                                   .workers = workers,
                                                   .diagnostics = center,
                                                   .passageFeedback = passageFeedback,
                                                   .log = log,
                                                   .transport = transport,
                                                   .server = server.url(""),
                                                   .supportAddress = "support@example.com",
                                                   .troubleshootingLink = "https://example.com/support",
                                                   .facts = facts,
                                                   .desktop = desktop}};
};

TEST_F(FeedbackWindowTest, aReportWithItsLogIsSentAndItsReceiptShown) {
    server.route("POST", "/api/feedback", [](test::HTTPExchange& exchange) {
        std::expected<JSONDocument, JSONError> sent = JSONDocument::parse(exchange.request().body);
        std::string id;
        if (sent) {
            if (std::expected<JSONObject, JSONError> object = sent->root().object(); object) {
                id = object->required<std::string_view>("id").value_or("");
            }
        }
        exchange.respond(202, R"({"reportID":")" + id + R"(","status":"accepted"})");
    });
    window.open();
    window.shown();
    window.setMessage("The notes stopped.");
    ASSERT_TRUE(window.attachLog.get());
    window.send();
    ASSERT_TRUE(loop.runUntil([&] { return window.sender().receipt.get() || window.sender().error.get(); },
                              test::kServicePatience));
    ASSERT_TRUE(window.sender().receipt.get()) << window.sender().error.get().value_or("");
    ASSERT_EQ(server.requests().size(), 1u);
    // The archive, base64 of a zip ("PK\3\4").
    EXPECT_NE(server.requests().front().body.find(R"("diagnostics":"UEsDB)"), std::string::npos);
}

// The archive is made on the workers: while they are busy, the window's thread goes on and
// nothing is sent; once they are free the report goes with its archive.
TEST_F(FeedbackWindowTest, theArchiveOfASubmissionIsMadeOffTheWindowsThread) {
    server.route("POST", "/api/feedback", [](test::HTTPExchange& exchange) {
        exchange.respond(202, R"({"reportID":"x","status":"accepted"})");
    });
    window.open();
    window.shown();
    window.setMessage("The notes stopped.");
    test::HeldWorkers held(workers);
    window.send();
    EXPECT_FALSE(loop.runUntil([&] { return !server.requests().empty(); }, 1.0));
    EXPECT_TRUE(window.sender().sending.get());
    held.release();
    ASSERT_TRUE(loop.runUntil([&] { return !server.requests().empty(); }, test::kServicePatience));
    EXPECT_NE(server.requests().front().body.find(R"("diagnostics":"UEsDB)"), std::string::npos);
}

TEST_F(FeedbackWindowTest, aMarkedPassageStartsTheReportWithoutItsWordsUntilIncluded) {
    const std::string preset = passage().safeDescription() + "\n\nWhat happened: ";
    // Marked before the window is shown: the showing applies it, replacing what was typed.
    window.setMessage("Something else.");
    window.setKind(FeedbackKind::idea);
    passageFeedback.set(passage());
    EXPECT_EQ(window.message.get(), "Something else.");
    window.shown();
    EXPECT_EQ(window.kind.get(), FeedbackKind::problem);
    EXPECT_EQ(window.message.get(), preset);
    ASSERT_TRUE(window.report());
    EXPECT_EQ(window.report()->message.find("We ship on Friday."), std::string::npos);
    EXPECT_EQ(window.report()->message.find("Kubernetes"), std::string::npos);

    window.setIncludePassageText(true);
    EXPECT_EQ(window.report()->message, preset + "\n\n" + std::string(FeedbackWindow::passageHeading) +
                                            "\nWe ship on Friday.\nSpelling hints for this part: Kubernetes");

    // Marked again while shown: applied at once, the words left out again.
    PassageFeedbackContext later = passage();
    later.kind = PassageProblem::wrongSpeaker;
    passageFeedback.set(later);
    EXPECT_FALSE(window.includePassageText.get());
    EXPECT_EQ(window.message.get(), later.safeDescription() + "\n\nWhat happened: ");

    // Closing forgets the passage; the next showing keeps what was typed.
    window.closed();
    EXPECT_FALSE(passageFeedback.get());
    window.setMessage("Mine.");
    window.shown();
    EXPECT_EQ(window.message.get(), "Mine.");
}

TEST_F(FeedbackWindowTest, theLogPreviewShowsTheNewestLinesOnceOpened) {
    EXPECT_TRUE(window.logLines.get().empty());
    for (int line = 0; line < FeedbackWindow::previewLines + 5; ++line) log.log(DiagnosticCategory::app, "quit");
    log.flush();
    window.showLog();
    ASSERT_EQ(window.logLines.get().size(), static_cast<std::size_t>(FeedbackWindow::previewLines));
    EXPECT_NE(window.logLines.get().back().find(R"("event":"quit")"), std::string::npos);
}

}  // namespace
}  // namespace nolt
