// The feedback sender over the real libcurl transport against a loopback HTTPS server whose
// certificate the test's own authority signed: every answer the server may give, what is
// refused before anything is sent, the limits, and the one report id a retry keeps.
#include <gtest/gtest.h>

#include "app/feedback/FeedbackSender.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

using test::LoopbackHTTPServer;
using Sender = FeedbackSender;

// The report id the request carried.
std::string sentID(const test::RecordedHTTPRequest& request) {
    // A body that is not a JSON object, or that has no "id" string, gives an empty id.
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(request.body);
    if (!document) return {};
    std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return {};
    // Copied into a string of its own, since a view must not outlive the document, which ends with
    // this function.
    return std::string(object->required<std::string_view>("id").value_or(""));
}

// Builds the server's JSON answer. Given "{id}" as the id, it leaves a placeholder that answer()
// later fills with the id from the request; any other id is sent as it stands.
std::string acceptance(const std::string& id, std::string_view status = "accepted") {
    return R"({"reportID":")" + id + R"(","status":")" + std::string(status) + R"("})";
}

class FeedbackSenderTest : public ::testing::Test {
protected:
    FeedbackDraft draft(std::string message = "The notes stopped.") {
        return FeedbackDraft{.kind = "Problem", .version = "1.2.0", .build = "7", .message = std::move(message)};
    }

    // Sends with `sender` (this fixture's by default) and waits for the outcome.
    void send(FeedbackDraft what, Sender::Diagnostics diagnostics = {}, Sender* through = nullptr) {
        // Declared before the scope, so it outlives the task that sets it. The loop runs on this
        // thread until the flag is set or the patience runs out; a failed ASSERT then leaves this
        // helper, not the calling test.
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(test::markDone((through ? *through : sender).send(std::move(what), std::move(diagnostics)), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, test::kServicePatience));
    }

    // The server answers every report with `status` and `body` ("{id}" becomes the report id).
    void answer(int status, std::string body, test::HTTPExchange::Fields fields = {}) {
        // The captures are copies because the handler runs after this function has returned. Tests
        // call answer() again to change the reply midway, so the newest route for the path has to
        // win.
        server.route("POST", "/api/feedback", [status, body, fields](test::HTTPExchange& exchange) {
            std::string reply = body;
            if (const std::size_t at = reply.find("{id}"); at != std::string::npos) {
                reply.replace(at, 4, sentID(exchange.request()));
            }
            exchange.respond(status, reply, fields);
        });
    }

    // Makes a diagnostics provider that yields these bytes and counts its runs, which shows
    // whether a retry asked for the archive again. The lambda is a coroutine, and its captures
    // live in the closure rather than in the coroutine's frame, so the closure must stay alive
    // until the task has finished.
    static Sender::Diagnostics archive(std::string bytes, int* calls = nullptr) {
        return [bytes, calls]() -> Task<std::expected<std::optional<std::string>, std::string>> {
            if (calls) ++*calls;
            co_return std::optional<std::string>(bytes);
        };
    }

    // Order matters: the sender is built from the transport, the clock and the server's address,
    // so it comes last and is destroyed first.
    ManualLoop loop;
    PosixFileSystem files;
    ManualClock clock{Timestamp(800'000'000)};
    LoopbackHTTPServer server{LoopbackHTTPServer::Security::testAuthorityTLS};
    CurlHTTPTransport transport{files, {.certificateAuthorities = LoopbackHTTPServer::testAuthority()}};
    Sender sender{transport, clock, server.url("")};
};

TEST_F(FeedbackSenderTest, eachAnswerOfTheServerEndsInItsSentence) {
    struct Case {
        int status;
        std::string body;
        std::optional<std::string_view> sentence;
    };
    // Success needs all three: status 202, the id that was sent, and exactly "accepted". A 202
    // that fails on the id or the status word is unconfirmed, while 200 and 201 count as not sent
    // even with a perfect body.
    const std::vector<Case> cases{
        {202, acceptance("{id}"), std::nullopt},
        {202, acceptance("{id}", "Accepted"), Sender::unconfirmedSentence},
        {202, acceptance("{id}", "queued"), Sender::unconfirmedSentence},
        {202, acceptance("6F9619FF-8B86-D011-B42D-00C04FC964FF"), Sender::unconfirmedSentence},
        {202, "", Sender::unconfirmedSentence},
        {200, acceptance("{id}"), Sender::notSentSentence},
        {201, acceptance("{id}"), Sender::notSentSentence},
        {404, "", Sender::unavailableSentence},
        {503, "", Sender::unavailableSentence},
        {409, "", Sender::retryRejectedSentence},
        {429, "", Sender::tooManySentence},
        {500, "", Sender::notSentSentence},
    };
    for (const Case& c : cases) {
        answer(c.status, c.body);
        // A new sender for each case, so no error, receipt or prepared report carries over from
        // the case before.
        Sender fresh(transport, clock, server.url(""));
        send(draft(), {}, &fresh);
        EXPECT_FALSE(fresh.sending.get());
        if (c.sentence) {
            EXPECT_EQ(fresh.error.get(), std::string(*c.sentence)) << c.status << " " << c.body;
            EXPECT_FALSE(fresh.receipt.get());
        } else {
            // The streamed part is evaluated only when the check fails, which is when there is an
            // error to dereference.
            EXPECT_FALSE(fresh.error.get()) << *fresh.error.get();
            ASSERT_TRUE(fresh.receipt.get());
            EXPECT_EQ(fresh.receipt.get()->text(), sentID(server.requests().back()));
        }
    }
    // The server keeps the requests of all cases, so front() is the first case's. The exact
    // comparison also shows that an empty reply address and absent diagnostics leave no fields in
    // the body.
    const test::RecordedHTTPRequest request = server.requests().front();
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body, R"({"id":")" + sentID(request) +
                                R"(","kind":"Problem","version":"1.2.0","build":"7","message":"The notes stopped."})");
}

TEST_F(FeedbackSenderTest, aRedirectIsNotFollowed) {
    // The target would answer, so a followed redirect would show up as a second request.
    server.route("POST", "/elsewhere", [](test::HTTPExchange& exchange) { exchange.respond(202, "{}"); });
    answer(301, "", {{"Location", server.url("/elsewhere")}});
    send(draft());
    EXPECT_EQ(sender.error.get(), std::string(Sender::notSentSentence));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FeedbackSenderTest, theAnswerIsCutAtItsLimit) {
    // Padding inside the JSON object keeps it readable at any length; "{id}" becomes the 36
    // characters of the report id.
    auto padded = [](std::size_t length) {
        std::string body = acceptance("{id}");
        // The 4 characters of "{id}" become 36, so the final size without padding is 39 - 4 + 36 =
        // 71, and length - 71 spaces go in after the opening brace. The length must be at least
        // 71, or the unsigned subtraction wraps.
        body.insert(1, length - (body.size() - 4 + 36), ' ');
        return body;
    };
    answer(202, padded(Sender::answerLimit));
    send(draft());
    EXPECT_TRUE(sender.receipt.get());
    // One byte more than the answer just accepted, and otherwise equally valid, so the length
    // alone makes the difference.
    answer(202, padded(Sender::answerLimit + 1));
    send(draft("Another report."));
    EXPECT_EQ(sender.error.get(), std::string(Sender::unconfirmedSentence));
}

TEST_F(FeedbackSenderTest, plainHTTPAndAnUnknownCertificateAreRefused) {
    LoopbackHTTPServer plain;
    LoopbackHTTPServer selfSigned{LoopbackHTTPServer::Security::selfSignedTLS};
    for (LoopbackHTTPServer* peer : {&plain, &selfSigned}) {
        // Both peers would answer a report, so the empty request list below shows that none
        // reached them.
        peer->route("POST", "/api/feedback", [](test::HTTPExchange& exchange) { exchange.respond(202, "{}"); });
        Sender refused(transport, clock, peer->url(""));
        send(draft(), {}, &refused);
        EXPECT_EQ(refused.error.get(), std::string(Sender::unconfirmedSentence));
        EXPECT_TRUE(peer->requests().empty());
    }
}

TEST_F(FeedbackSenderTest, aRetryOfTheSameDraftKeepsItsIdAndArchive) {
    answer(503, "");
    int archives = 0;
    const std::string zip = std::string("PK\x03\x04", 4) + "rest";
    FeedbackDraft report = draft();
    report.includeDiagnostics = true;
    send(report, archive(zip, &archives));
    send(report, archive(zip, &archives));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(sentID(server.requests()[0]), sentID(server.requests()[1]));
    // The second send reused the prepared report, so the provider ran once for two requests.
    EXPECT_EQ(archives, 1);
    EXPECT_NE(server.requests()[0].body.find(R"("diagnostics":"UEsDBHJlc3Q=")"), std::string::npos);

    // A changed draft is a new report.
    report.message += "!";
    answer(202, acceptance("{id}"));
    send(report, archive(zip, &archives));
    EXPECT_NE(sentID(server.requests()[2]), sentID(server.requests()[0]));
    EXPECT_EQ(archives, 2);
    ASSERT_TRUE(sender.receipt.get());
    // After acceptance the same draft posts the same id again.
    send(report, archive(zip, &archives));
    EXPECT_EQ(sentID(server.requests()[3]), sentID(server.requests()[2]));

    // The window for retries counts from the preparation.
    answer(503, "");
    // The manual clock has stood still since the changed draft was prepared, so its age is now 0.1
    // seconds short of the window. The send passes no provider although the draft asks for
    // diagnostics: the archive already prepared is used.
    clock.advance(Sender::retryWindowSeconds - 0.1);
    send(report);
    EXPECT_EQ(server.requests().size(), 5u);
    // The age now reaches the full window, which is already too old: the request count stays at
    // five.
    clock.advance(0.1);
    send(report);
    EXPECT_EQ(sender.error.get(), std::string(Sender::tooOldSentence));
    EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(FeedbackSenderTest, draftsOutsideTheLimitsAreRefusedBeforeAnythingIsSent) {
    const std::string zip = std::string("PK\x03\x04", 4);
    struct Case {
        std::string message;
        std::string reply;
        std::optional<std::string> archive;
        std::string sentence;
    };
    // The last address has 2 + 248 + 4 = 254 characters. The first archive is 4 + (archiveLimit -
    // 3) bytes, one over the limit; the second is small but does not begin with the four bytes of
    // a zip file.
    const std::vector<Case> cases{
        {" \n\t ", "", std::nullopt, Sender::messageSentence()},
        {std::string(Sender::messageLimit + 1, 'a'), "", std::nullopt, Sender::messageSentence()},
        {"Hi", "name@example", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "name@example.c", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", std::string(65, 'a') + "@example.com", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "na me@example.com", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "<name@example.com>", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "a@b@example.com", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "a@" + std::string(248, 'b') + ".com", std::nullopt, std::string(Sender::replySentence)},
        {"Hi", "", zip + std::string(Sender::archiveLimit - 3, 'x'), std::string(Sender::badArchiveSentence)},
        {"Hi", "", "ZIP" + std::string(10, 'x'), std::string(Sender::badArchiveSentence)},
    };
    for (const Case& c : cases) {
        FeedbackDraft report = draft(c.message);
        report.replyTo = c.reply;
        report.includeDiagnostics = c.archive.has_value();
        send(report, c.archive ? archive(*c.archive) : Sender::Diagnostics{});
        EXPECT_EQ(sender.error.get(), c.sentence) << c.message.substr(0, 10) << " " << c.reply;
    }
    EXPECT_TRUE(server.requests().empty());

    // A provider that has nothing, and one that fails.
    FeedbackDraft report = draft();
    report.includeDiagnostics = true;
    // Success with an empty optional means there is nothing to attach, which has a sentence of its
    // own, unlike the failure below.
    send(report, []() -> Task<std::expected<std::optional<std::string>, std::string>> {
        co_return std::optional<std::string>();
    });
    EXPECT_EQ(sender.error.get(), std::string(Sender::noDiagnosticsSentence));
    // The same draft again, yet this provider is asked: the attempt before left no prepared report
    // to reuse. Its own error text is not what the sender shows.
    send(report, []() -> Task<std::expected<std::optional<std::string>, std::string>> {
        co_return std::unexpected(std::string("no space"));
    });
    EXPECT_EQ(sender.error.get(), std::string(Sender::unconfirmedSentence));
}

TEST_F(FeedbackSenderTest, theLimitsThemselvesAreSent) {
    answer(202, acceptance("{id}"));
    FeedbackDraft report = draft(std::string(Sender::messageLimit, 'a'));
    // The spaces and the line break around the address are trimmed before it is checked and sent.
    report.replyTo = "  name@example.com \n";
    report.includeDiagnostics = true;
    // 4 + (archiveLimit - 4) bytes, exactly the limit.
    send(report, archive(std::string("PK\x03\x04", 4) + std::string(Sender::archiveLimit - 4, 'x')));
    EXPECT_TRUE(sender.receipt.get()) << sender.error.get().value_or("");
    EXPECT_NE(server.requests().back().body.find(R"("replyTo":"name@example.com")"), std::string::npos);

    // Emoji of four bytes each fill the body past its limit with the largest archive.
    std::string emoji;
    // The message has messageLimit characters but four times as many bytes, so the message limit
    // has to count characters for this draft to get as far as the check of the body's size.
    for (std::size_t index = 0; index < Sender::messageLimit; ++index) emoji += "\xF0\x9F\x98\x80";
    FeedbackDraft large = draft(emoji);
    large.includeDiagnostics = true;
    int archives = 0;
    send(large, archive(std::string("PK\x03\x04", 4) + std::string(Sender::archiveLimit - 4, 'x'), &archives));
    EXPECT_EQ(sender.error.get(), std::string(Sender::tooLargeSentence));
    // This archive is tiny, but the draft is unchanged, so the report prepared before is judged
    // again and the provider is not called a second time.
    send(large, archive(std::string("PK\x03\x04", 4), &archives));
    EXPECT_EQ(sender.error.get(), std::string(Sender::tooLargeSentence));
    EXPECT_EQ(archives, 1);
}

}  // namespace
}  // namespace nolt
