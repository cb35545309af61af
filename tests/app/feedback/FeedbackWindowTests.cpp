// The "Send Feedback" window sending a report with its diagnostic log, from a real diagnostics
// center's logs folder, over the real libcurl transport to the loopback HTTPS server: the server
// gets the report with the archive and the window shows the receipt.
#include <gtest/gtest.h>

#include "app/feedback/FeedbackWindow.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

class WindowMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

TEST(FeedbackWindowTest, aReportWithItsLogIsSentAndItsReceiptShown) {
    test::TemporaryDirectory scratch;
    ManualLoop loop;
    WindowMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), loop.clock(), mirror};
    DiagnosticsCenter center(test::diskFiles(), loop.clock(), log, scratch / "logs");
    center.launch("1.2.0", "7", {});
    PosixFileSystem files;
    test::LoopbackHTTPServer server{test::LoopbackHTTPServer::Security::testAuthorityTLS};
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
    CurlHTTPTransport transport{files, {.certificateAuthorities = test::LoopbackHTTPServer::testAuthority()}};
    FeedbackWindow window(FeedbackWindow::Services{.loop = loop,
                                                   .diagnostics = center,
                                                   .transport = transport,
                                                   .server = server.url(""),
                                                   .supportAddress = "support@example.com",
                                                   .snapshot = [] { return FeedbackSnapshot::ofThisComputer(); },
                                                   .openLink = [](const std::string&) { return true; },
                                                   .copyText = [](const std::string&) {},
                                                   .reveal = [](const std::filesystem::path&) {}});
    window.open();
    window.shown();
    window.setMessage("The notes stopped.");
    ASSERT_TRUE(window.attachLog.get());
    window.send();
    ASSERT_TRUE(loop.runUntil([&] { return window.sender().receipt.get() || window.sender().error.get(); },
                              test::kServicePatience));
    ASSERT_TRUE(window.sender().receipt.get())
        << window.sender().error.get().value_or("");
    ASSERT_EQ(server.requests().size(), 1u);
    // The archive, base64 of a zip ("PK\3\4").
    EXPECT_NE(server.requests().front().body.find(R"("diagnostics":"UEsDB)"), std::string::npos);
    center.terminate();
}

}  // namespace
}  // namespace nolt
