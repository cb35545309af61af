// The opt-in usage counts against a loopback usage server: nothing is sent while sharing is off
// or no server is set; the first switch-on sends one opt-in count; each body holds only its
// event's keys; only a 204 counts as accepted; switching off cancels a send under way.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/settings/UsageMetrics.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

// Each test gets its own loop, server and defaults. A test that needs another route or a stored
// flag sets it before calling make(), and then drives the loop itself, since sends and replies
// make progress while it runs.
class UsageMetricsTest : public ::testing::Test {
protected:
    UsageMetricsTest() {
        // The loopback server's address is usable as it stands, unlike the plain HTTP address with
        // a named host that the endpoint test expects to be refused.
        defaults.set(UsageMetrics::serverKey, server.url(""));
        server.route("POST", "/api/usage", test::HTTPReplies::text(204, ""));
    }

    // The result is held in a local of the test, so it is destroyed before the loop, defaults and
    // transport it was built with.
    std::unique_ptr<UsageMetrics> make() {
        return std::make_unique<UsageMetrics>(loop, defaults, transport, UsageMetrics::Build{"1.4", "52", 6}, "en_US");
    }

    // The keys of the JSON body of the `index`th request, all of whose values must be texts.
    std::map<std::string, std::string> body(std::size_t index) {
        const std::vector<test::RecordedHTTPRequest> requests = server.requests();
        std::map<std::string, std::string> fields;
        // A missing request gives an empty map, so the caller's comparison fails with a readable
        // difference instead of reading past the end.
        if (index >= requests.size()) return fields;
        auto document = JSONDocument::parse(requests[index].body);
        EXPECT_TRUE(document);
        if (!document) return fields;
        const auto object = document->root().object();
        if (!object) return fields;
        for (auto member : *object) fields[std::string(member.key)] = std::string(*member.value.string());
        return fields;
    }

    // Runs the loop until the server has had `count` requests.
    bool requested(std::size_t count) {
        // The result is false when the patience runs out first, so callers assert on it before
        // they look at a request by its index.
        return loop.runUntil([&] { return server.requests().size() >= count; }, test::kServicePatience);
    }

    // The condition never holds, so the loop runs for the whole span. That gives an unwanted
    // request time to show up, and a reply already under way time to be handled.
    void waitForSends() {
        loop.runUntil([this] { return false; }, 0.3);
    }

    ManualLoop loop;
    PosixFileSystem files;
    test::LoopbackHTTPServer server;
    // The transport is built from files, so files has to be declared before it: members are
    // initialized in the order of their declaration.
    CurlHTTPTransport transport{files};
    test::MemoryDefaults defaults;
};

TEST_F(UsageMetricsTest, withSharingOffNothingIsSent) {
    std::unique_ptr<UsageMetrics> metrics = make();
    // Sharing is off on fresh defaults, without any call to setEnabled. Both records are then
    // dropped.
    EXPECT_FALSE(metrics->enabled.get());
    metrics->record(UsageMetricEvent::recordingFinished(false));
    metrics->record(UsageMetricEvent::notesFinished(AIProvider::ollama, true));
    waitForSends();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UsageMetricsTest, theFirstSwitchOnSendsOneOptInCount) {
    std::unique_ptr<UsageMetrics> metrics = make();
    metrics->setEnabled(true);
    // Waiting for lastSent and not for the request covers the full round trip, as it is set once
    // the reply has been accepted.
    ASSERT_TRUE(loop.runUntil([&] { return metrics->lastSent.get().has_value(); }, test::kServicePatience));
    const std::vector<test::RecordedHTTPRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/usage");
    EXPECT_EQ(body(0), (std::map<std::string, std::string>{
                           {"event", "installation_opted_in"}, {"version", "1.4"}, {"build", "52"}, {"osMajor", "6"}}));
    // Only the start is compared, because the rest of the text depends on the time of the send.
    EXPECT_TRUE(metrics->lastSent.get()->starts_with("installation_opted_in · "));
    EXPECT_EQ(defaults.get<std::string>(UsageMetrics::lastSentKey), metrics->lastSent.get());
    // Switching off and on again must not count the installation twice, so the total stays at one
    // request.
    metrics->setEnabled(false);
    metrics->setEnabled(true);
    waitForSends();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UsageMetricsTest, eachBodyHoldsOnlyItsEventsKeys) {
    // Marking the opt-in count as already attempted keeps it from being sent at switch-on. Without
    // this, it would be request 0 and the indexes below would be off by one.
    defaults.set(UsageMetrics::attemptedKey, true);
    std::unique_ptr<UsageMetrics> metrics = make();
    metrics->setEnabled(true);
    metrics->record(UsageMetricEvent::recordingFinished(true));
    ASSERT_TRUE(requested(1));
    // The build given to make() has a system version of 6, yet osMajor is absent here: the opt-in
    // count carries it and this event does not.
    EXPECT_EQ(
        body(0),
        (std::map<std::string, std::string>{
            {"event", "recording_finished"}, {"version", "1.4"}, {"build", "52"}, {"outcome", "needs_attention"}}));
    // The second event is recorded after the first request has arrived, so index 1 is certain to
    // be this one.
    metrics->record(UsageMetricEvent::transcriptionFinished(AIProvider::openAI, false));
    ASSERT_TRUE(requested(2));
    EXPECT_EQ(body(1), (std::map<std::string, std::string>{{"event", "transcription_finished"},
                                                           {"version", "1.4"},
                                                           {"build", "52"},
                                                           {"engine", "api"},
                                                           {"outcome", "failure"}}));
    const test::RecordedHTTPRequest first = server.requests()[0];
    EXPECT_EQ(first.header("Content-Type"), "application/json");
    EXPECT_EQ(first.header("Cache-Control"), "no-store");
}

TEST_F(UsageMetricsTest, anAnswerOtherThan204IsNotAccepted) {
    defaults.set(UsageMetrics::attemptedKey, true);
    // This takes the place of the 204 answer set by the fixture. A 200 is a success in HTTP terms,
    // but not the agreed sign of acceptance.
    server.route("POST", "/api/usage", test::HTTPReplies::text(200, "ok"));
    std::unique_ptr<UsageMetrics> metrics = make();
    metrics->setEnabled(true);
    metrics->record(UsageMetricEvent::recordingFinished(false));
    ASSERT_TRUE(requested(1));
    // The request's arrival says nothing about its reply. The extra wait lets the 200 be handled,
    // so that an empty lastSent means refused and not merely unread.
    waitForSends();
    EXPECT_EQ(metrics->lastSent.get(), std::nullopt);
}

TEST_F(UsageMetricsTest, switchingOffCancelsASendUnderWay) {
    defaults.set(UsageMetrics::attemptedKey, true);
    test::HTTPGate& gate = server.gate();
    server.route("POST", "/api/usage", [&gate](test::HTTPExchange& exchange) {
        // The handler holds its answer until the gate opens, which keeps the send under way for as
        // long as the test needs.
        if (exchange.wait(gate)) exchange.respond(204, "");
    });
    std::unique_ptr<UsageMetrics> metrics = make();
    metrics->setEnabled(true);
    metrics->record(UsageMetricEvent::recordingFinished(false));
    ASSERT_TRUE(requested(1));
    // Sharing goes off before the gate opens. In the other order the 204 could be accepted first,
    // and the test would no longer show a cancelled send.
    metrics->setEnabled(false);
    gate.open();
    waitForSends();
    EXPECT_EQ(metrics->lastSent.get(), std::nullopt);
    metrics->record(UsageMetricEvent::recordingFinished(false));
    waitForSends();
    // The total is still the one request made before the switch-off, so the later record sent
    // nothing.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UsageMetricsTest, withoutAUsableServerNothingIsSent) {
    // The rows are an empty address, another scheme, plain HTTP to a named host, and an address
    // that already has a path. The loop variable hides the fixture's server inside this loop.
    for (const char* server :
         {"", "ftp://usage.example.com", "http://usage.example.com", "https://u.example.com/path"}) {
        defaults.set(UsageMetrics::serverKey, std::string(server));
        // A new object is made after each change of the stored address, so the endpoint reflects
        // the row being tested.
        EXPECT_EQ(make()->endpoint(), std::nullopt) << server;
    }
    defaults.set(UsageMetrics::serverKey, std::string("https://usage.example.com/"));
    // The trailing slash of the stored address is absorbed, so the result has one slash before
    // "api" and not two.
    EXPECT_EQ(make()->endpoint(), "https://usage.example.com/api/usage");
}

// The payload is built from the event and the build alone, so these tests need neither the loop
// nor a server. The source and outcome texts go into the body unchanged.
TEST(UsagePayload, aCalendarConnectionNamesItsSourceAndOutcome) {
    const UsageMetrics::Payload payload =
        UsageMetrics::payload(UsageMetricEvent::calendarConnection("apple", "cancelled"), {"1.4", "52", 0});
    EXPECT_EQ(payload, (UsageMetrics::Payload{{"event", "calendar_connection"},
                                              {"version", "1.4"},
                                              {"build", "52"},
                                              {"provider", "apple"},
                                              {"outcome", "cancelled"}}));
}

// Empty texts become "0.0.0" and "0", so the version and build keys are present even in a build
// without numbers. The system version of 0 does not appear, as this event leaves that key out.
TEST(UsagePayload, missingVersionsReadAsZero) {
    const UsageMetrics::Payload payload =
        UsageMetrics::payload(UsageMetricEvent::notesFinished(AIProvider::claudeSubscription, true), {"", "", 0});
    EXPECT_EQ(payload, (UsageMetrics::Payload{{"event", "notes_finished"},
                                              {"version", "0.0.0"},
                                              {"build", "0"},
                                              {"writer", "subscription"},
                                              {"outcome", "success"}}));
}

}  // namespace
}  // namespace nolt
