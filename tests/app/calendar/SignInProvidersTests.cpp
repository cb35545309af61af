// Google Calendar and Outlook as calendar sources, the production classes over real sockets: the
// app's curl transport against a loopback server playing the services' documented endpoints
// (moved there through the service origin), the loopback sign-in driven by a browser robot
// (curl following the authorization page's redirect), tokens in a memory keyring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/calendar/CalendarCenter.h"
#include "app/calendar/GoogleCalendarProvider.h"
#include "app/calendar/MicrosoftCalendarProvider.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "core/text/PercentEncoding.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/app/StoreServices.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/platform/MemoryKeyStore.h"

namespace nolt::test {
namespace {

// Two scopes in one string separated by a space, the form an OAuth answer uses. The same text
// fills the served answers and the stored token set.
constexpr std::string_view kGoogleScopes =
    "https://www.googleapis.com/auth/calendar.calendarlist.readonly https://www.googleapis.com/auth/calendar.events.readonly";

// The value of `name` in a query, percent-decoded.
std::string authQueryValue(std::string_view query, std::string_view name) {
    // With the equals sign in the key and the match at the start of a part, `state` finds neither
    // `state2=` nor `mystate=`.
    const std::string key = std::string(name) + "=";
    // For "a=1&b=2" and `b`, the first part is "a=1", then `at` becomes 4 and the part "b=2" gives
    // "2". The last part ends at query.size(), which sets `at` one past it and stops the loop.
    for (std::size_t at = 0; at <= query.size();) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view part = query.substr(at, end - at);
        // A value that cannot be decoded comes back as an empty string, the same as a missing
        // name.
        if (part.starts_with(key)) return PercentEncoding::decoded(part.substr(key.size())).value_or("");
        at = end + 1;
    }
    return "";
}

// Builds the token endpoint's JSON. The arguments are pasted in without escaping, so they must not
// contain quotes or backslashes.
std::string tokenAnswer(std::string_view access, std::string_view refresh, std::string_view scope) {
    std::string reply = R"({"access_token":")" + std::string(access) + R"(","expires_in":3600,"token_type":"Bearer")";
    // An empty `refresh` leaves the field out altogether, which is how the served refresh answer
    // says that no new refresh token was issued.
    if (!refresh.empty()) reply += R"(,"refresh_token":")" + std::string(refresh) + "\"";
    return reply + R"(,"scope":")" + std::string(scope) + "\"}";
}

// Runs the real sign-in and providers on a manual loop, with a loopback server in place of the
// services. A test registers routes, stores tokens if it needs them, drives a provider through
// run(), then looks at the server's requests and the keyring. The members depend on their order:
// log uses files, loop and mirror, and signIn uses loop, keys, transport and the server's port.
class SignInProviderTest : public ::testing::Test {
public:
    ManualLoop loop;
    PosixFileSystem files;
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    LoopbackHTTPServer server;
    CurlHTTPTransport transport{files};
    MemoryKeyStore keys;
    FakeWindowRaiser raiser;
    Link<UsageCounter> uncounted{UsageCounter::standIn()};
    std::vector<std::string> opened;
    std::vector<std::thread> browsers;
    // The origin moves service addresses to the loopback server with their host as the first part
    // of the path. A page on accounts.google.com is therefore served under /accounts.google.com/,
    // which is why the routes below begin with host names.
    std::shared_ptr<CalendarSignIn> signIn = std::make_shared<CalendarSignIn>(
        loop, keys, transport, "http://127.0.0.1:" + std::to_string(server.port()),
        [this](const std::string& url) {
            opened.push_back(url);
            // curl blocks until the redirects are done, and the sign-in's own listener needs the
            // loop to go on meanwhile, hence a thread. It copies the URL because the reference
            // ends with the callback. The quotes keep the shell from splitting the command at each
            // &.
            browsers.emplace_back([url] {
                [[maybe_unused]] const int status = std::system(("curl -s -L -o /dev/null '" + url + "'").c_str());
            });
        },
        20);

    ~SignInProviderTest() override {
        // Destroying a thread that is still joinable ends the program. Joining here, in the
        // destructor's body, also lets curl finish while the server and the other members still
        // exist.
        for (std::thread& browser : browsers) browser.join();
    }

    // Passing no client stands for a build without sign-in credentials. The zone is fixed to
    // Berlin, so all-day events begin at the same instant on every machine.
    SignInCalendarProvider::Services services(std::optional<OAuthClient> client) {
        return {.client = std::move(client), .signIn = signIn, .loop = loop, .log = log, .zone = [] {
                    return TimeZone::named("Europe/Berlin").value();
                }};
    }

    // Runs the task on virtual time that moves on while it waits for the sockets.
    template <class T>
    T run(Task<T> task) {
        std::optional<T> result;
        // Declared after `result` and so destroyed before it: the task writes its outcome there.
        TaskScope scope(loop);
        scope.spawn(storeResult(std::move(task), result));
        // A turn first waits up to 0.05 for the sockets and then moves the clock by 0.25, so 400
        // turns cover 100 virtual seconds. A wait of 2 seconds passes within 8 turns, while a
        // token stored with 3600 seconds cannot expire during a run.
        for (int turn = 0; turn < 400 && !result; ++turn) {
            loop.runUntil([&] { return result.has_value(); }, 0.05);
            if (!result) loop.advance(0.25);
        }
        // Thrown because GoogleTest's ASSERT macros work only in functions that return void, and
        // this one returns the task's value.
        if (!result) throw std::runtime_error("the task did not finish in time");
        return std::move(*result);
    }

    std::optional<std::string> storedTokens(const std::string& account) const {
        const auto found = keys.items.find({CalendarTokenStore::service(), account});
        if (found == keys.items.end()) return std::nullopt;
        return found->second;
    }

    // The authorization page sends the browser straight back with a code and the state it got.
    void serveAuthorization(const std::string& path, std::string code = "the-code") {
        server.route("GET", path, [code](HTTPExchange& exchange) {
            const std::string& query = exchange.request().query;
            exchange.respond(302, "",
                             {{"Location", authQueryValue(query, "redirect_uri") + "/?code=" + code + "&state=" +
                                               PercentEncoding::encoded(authQueryValue(query, "state"), "")}});
        });
    }

    // Serves a complete Google sign-in. A test that needs another answer registers the same path
    // again after this call, and the later route takes over, so this has to come first.
    void serveGoogle() {
        serveAuthorization("/accounts.google.com/o/oauth2/v2/auth");
        server.route("POST", "/oauth2.googleapis.com/token", [](HTTPExchange& exchange) {
            const std::string& body = exchange.request().body;
            // A refresh gives access-2 and no refresh token, while the code exchange gives
            // access-1 with refresh-1. Tests tell from the stored access token which of the two
            // happened.
            if (body.find("grant_type=refresh_token") != std::string::npos) {
                exchange.respond(200, tokenAnswer("access-2", "", kGoogleScopes),
                                 {{"Content-Type", "application/json"}});
            } else {
                exchange.respond(200, tokenAnswer("access-1", "refresh-1", kGoogleScopes),
                                 {{"Content-Type", "application/json"}});
            }
        });
        server.route("GET", "/www.googleapis.com/calendar/v3/users/me/calendarList", [](HTTPExchange& exchange) {
            // The first page lists only the team calendar and points to "second", where the
            // primary one is. Sign-in has to read both pages, because the account's id comes from
            // the primary calendar.
            if (authQueryValue(exchange.request().query, "pageToken") == "second") {
                exchange.respond(
                    200, R"({"items":[{"id":"Ada@Example.com","summary":"Ada","primary":true,"accessRole":"owner"}]})");
            } else {
                exchange.respond(
                    200,
                    R"({"items":[{"id":"team@group.calendar.google.com","summary":"Team","accessRole":"reader"}],"nextPageToken":"second"})");
            }
        });
        server.route("POST", "/oauth2.googleapis.com/revoke",
                     [](HTTPExchange& exchange) { exchange.respond(200, "{}"); });
    }

    // Matches what connecting to serveGoogle() yields: the account id is lowercase while the
    // calendar id keeps its capitals. The team calendar is not selected by default, so its events
    // are not requested.
    CalendarAccountRecord googleAccount() const {
        return CalendarAccountRecord::make(
            "google:ada@example.com", CalendarProviderKind::google, "Ada@Example.com",
            {{.id = "Ada@Example.com", .name = "Ada", .isPrimary = true, .selectedByDefault = true},
             {.id = "team@group.calendar.google.com", .name = "Team"}},
            std::nullopt, loop.clock().now());
    }

    // Counts from the loop's virtual clock. The tests use 3600 for a token that is sent as it is
    // and 30 for one so close to its end that it is refreshed before the first request.
    void storeGoogleTokens(double expiresIn) {
        JSONWriter writer;
        OAuthTokenSet{.accessToken = "access-1",
                      .refreshToken = "refresh-1",
                      .expiresAt = loop.clock().now() + expiresIn,
                      .scopes = {std::string(kGoogleScopes)}}
            .toJSON(writer);
        // The entry sits under the service name and account that the production token store uses,
        // so the provider finds it as if an earlier sign-in had left it.
        keys.items[{CalendarTokenStore::service(), "google:ada@example.com"}] = std::move(writer).finish().value();
    }
};

OAuthClient testGoogleClient() { return OAuthClient::google("google-client", "google-secret"); }

TEST_F(SignInProviderTest, WithoutAClientTheSourceSaysSoAndSendsNothing) {
    GoogleCalendarProvider google(services(std::nullopt));
    MicrosoftCalendarProvider outlook(services(std::nullopt));
    // A missing reason becomes an empty text, in which the search fails, so the test reports it
    // instead of throwing.
    EXPECT_NE(google.unavailableReason().value_or("").find("isn't set up to sign in to Google Calendar"),
              std::string::npos);
    EXPECT_NE(outlook.unavailableReason().value_or("").find("Outlook"), std::string::npos);
    const CalendarResult<CalendarConnection> connection = run(google.connect());
    ASSERT_FALSE(connection);
    EXPECT_EQ(connection.error().description(), "This build of Nolt isn't set up to connect to that calendar yet.");
    // The refusal comes before any side effect: no browser was opened and the server got no
    // request.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SignInProviderTest, GoogleSignInFindsTheAccountAcrossPagesAndKeepsItsTokensInTheKeyring) {
    serveGoogle();
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<CalendarConnection> connection = run(google.connect());
    ASSERT_TRUE(connection) << connection.error().description();
    // The id is lowercased behind its provider prefix, while the label keeps the address as the
    // service wrote it.
    EXPECT_EQ(connection->id, "google:ada@example.com");
    EXPECT_EQ(connection->label, "Ada@Example.com");
    ASSERT_EQ(connection->calendars.size(), 2u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("http://127.0.0.1:" + std::to_string(server.port()) + "/accounts.google.com/"));
    // The sign-in uses PKCE: the page gets a hashed challenge here, and the token request checked
    // below must carry the verifier it was made from.
    EXPECT_NE(opened[0].find("code_challenge_method=S256"), std::string::npos);
    EXPECT_NE(opened[0].find("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), std::string::npos);

    // A named copy, because the iterator found next points into it.
    const std::vector<RecordedHTTPRequest> requests = server.requests();
    const auto exchange = std::ranges::find(requests, "/oauth2.googleapis.com/token", &RecordedHTTPRequest::path);
    ASSERT_NE(exchange, requests.end());
    EXPECT_NE(exchange->body.find("code=the-code"), std::string::npos);
    EXPECT_NE(exchange->body.find("code_verifier="), std::string::npos);
    const std::optional<std::string> stored = storedTokens("google:ada@example.com");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"refreshToken\":\"refresh-1\""), std::string::npos);
}

TEST_F(SignInProviderTest, ConnectingThroughTheCenterRecordsTheAccountAndBringsNoltBack) {
    serveGoogle();
    // The center reads the new account's chosen calendar, so its events need an answer. The @ of
    // the calendar's id travels as %40 in the path.
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [](HTTPExchange& exchange) { exchange.respond(200, R"({"items":[]})"); });
    TemporaryDirectory library;
    std::vector<std::unique_ptr<CalendarProvider>> providers;
    providers.push_back(std::make_unique<GoogleCalendarProvider>(services(testGoogleClient())));
    CalendarCenter center(
        {.loop = loop, .files = files, .log = log, .libraryRoot = library.path(), .usage = uncounted, .window = raiser},
        std::move(providers));
    center.connect(CalendarProviderKind::google);
    // connect() returns no task to wait for, so the test polls the center's state, for at most 200
    // turns of 0.05 each.
    for (int turn = 0; turn < 200 && center.state.get().settings.accounts.empty(); ++turn) {
        loop.runUntil([&] { return !center.state.get().settings.accounts.empty(); }, 0.05);
    }
    ASSERT_EQ(center.state.get().settings.accounts.size(), 1u);
    EXPECT_EQ(center.state.get().settings.accounts[0].label, "Ada@Example.com");
    // The browser had the user's attention during the sign-in, so the app's window is brought
    // forward, and just once.
    EXPECT_EQ(raiser.activations, 1);
    EXPECT_TRUE(storedTokens("google:ada@example.com"));
}

TEST_F(SignInProviderTest, CancellingWhileTheCalendarListLoadsKeepsNoAccountAndNoTokens) {
    serveGoogle();
    // Holds the calendar list back until the test opens it, which places the cancellation exactly
    // between the token exchange and the account.
    HTTPGate& listing = server.gate();
    server.route("GET", "/www.googleapis.com/calendar/v3/users/me/calendarList", [&listing](HTTPExchange& exchange) {
        // When the wait fails, the handler returns without an answer.
        if (!exchange.wait(listing)) return;
        exchange.respond(200, R"({"items":[{"id":"ada@example.com","primary":true}]})");
    });
    TemporaryDirectory library;
    std::vector<std::unique_ptr<CalendarProvider>> providers;
    providers.push_back(std::make_unique<GoogleCalendarProvider>(services(testGoogleClient())));
    CalendarCenter center(
        {.loop = loop, .files = files, .log = log, .libraryRoot = library.path(), .usage = uncounted, .window = raiser},
        std::move(providers));
    center.connect(CalendarProviderKind::google);
    // The authorization page, the token exchange, then the list that waits.
    ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() >= 3; }, 20));
    center.cancelConnect();
    // The condition is never true, so this simply lets the loop run for 0.5 and the cancellation
    // settle before the gate opens.
    loop.runUntil([] { return false; }, 0.5);
    // The list now arrives late. It must not bring back the account or its tokens.
    listing.open();
    loop.runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(center.state.get().settings.accounts.empty());
    EXPECT_FALSE(center.state.get().connecting);
    EXPECT_TRUE(keys.items.empty());
}

TEST_F(SignInProviderTest, ANoPrimaryCalendarListConnectsNothing) {
    serveGoogle();
    // Replaces the paged list with one that has no primary calendar. There is then no address to
    // build the account id from, and the answer counts as unreadable.
    server.route("GET", "/www.googleapis.com/calendar/v3/users/me/calendarList", [](HTTPExchange& exchange) {
        exchange.respond(200, R"({"items":[{"id":"team@group.calendar.google.com","summary":"Team"}]})");
    });
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<CalendarConnection> connection = run(google.connect());
    ASSERT_FALSE(connection);
    EXPECT_EQ(connection.error().description(), "The calendar service sent a response Nolt couldn't read.");
    // The code exchange succeeded before the list failed, yet its tokens were not kept.
    EXPECT_TRUE(keys.items.empty());
}

TEST_F(SignInProviderTest, GoogleEventsArePagedWithCancelledAllDayAndZonedEvents) {
    serveGoogle();
    storeGoogleTokens(3600);
    server.route(
        "GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events", [](HTTPExchange& exchange) {
            // The first request has no page token and gets the zoned meeting with a link to
            // "more". The second gets the all-day and the cancelled event, so the results follow
            // page order.
            if (authQueryValue(exchange.request().query, "pageToken") == "more") {
                exchange.respond(200, R"({"items":[
              {"id":"holiday","summary":"Holiday","status":"confirmed","start":{"date":"2026-03-29"},"end":{"date":"2026-03-30"}},
              {"id":"gone","summary":"Dropped sync","status":"cancelled","start":{"dateTime":"2026-03-29T09:00:00Z"},"end":{"dateTime":"2026-03-29T09:30:00Z"}}]})");
            } else {
                exchange.respond(200, R"({"items":[{"id":"review","summary":"Design review","status":"confirmed",
              "start":{"dateTime":"2026-03-29T10:00:00+02:00","timeZone":"Europe/Berlin"},
              "end":{"dateTime":"2026-03-29T10:30:00+02:00"}}],"nextPageToken":"more"})");
            }
        });
    GoogleCalendarProvider google(services(testGoogleClient()));
    // The range runs from 22:00 UTC on 28 March 2026 to 22:00 UTC on 30 March. It spans the night
    // on which Berlin changes to summer time, so local midnight on the 29th is at +01:00 and the
    // 10:00 meeting at +02:00.
    const CalendarResult<std::vector<CalendarEvent>> events = run(
        google.events(googleAccount(), Timestamp::fromUnixSeconds(1774735200), Timestamp::fromUnixSeconds(1774908000)));
    ASSERT_TRUE(events) << events.error().description();
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ((*events)[0].title, "Design review");
    EXPECT_EQ((*events)[0].start, Timestamp::fromUnixSeconds(1774771200));  // 08:00 UTC
    EXPECT_TRUE((*events)[1].isAllDay);
    EXPECT_EQ((*events)[1].start, Timestamp::fromUnixSeconds(1774738800));  // midnight in Berlin, still winter time
    // Cancelled events stay in the result with their status instead of being dropped, which leaves
    // the decision to the caller.
    EXPECT_EQ((*events)[2].status, CalendarEvent::Status::cancelled);
    // The unchosen team calendar is never asked.
    for (const RecordedHTTPRequest& request : server.requests()) {
        EXPECT_EQ(request.path.find("team%40"), std::string::npos);
    }
}

TEST_F(SignInProviderTest, A401IsRetriedOnceWithARefreshedToken) {
    serveGoogle();
    storeGoogleTokens(3600);
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [](HTTPExchange& exchange) {
                     // Only the token from a refresh is accepted. The stored access-1 still has an
                     // hour left by the clock, so it is the 401 and not the expiry that causes the
                     // refresh.
                     if (exchange.request().header("Authorization") == "Bearer access-2") {
                         exchange.respond(200, R"({"items":[]})");
                     } else {
                         exchange.respond(401, R"({"error":{"code":401}})");
                     }
                 });
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<std::vector<CalendarEvent>> events =
        run(google.events(googleAccount(), Timestamp(0), Timestamp(1)));
    ASSERT_TRUE(events) << events.error().description();
    const std::optional<std::string> stored = storedTokens("google:ada@example.com");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"accessToken\":\"access-2\""), std::string::npos);
    // The refresh answer named no refresh token, so the earlier one has to be carried over.
    // Without it the next refresh would be impossible.
    EXPECT_NE(stored->find("\"refreshToken\":\"refresh-1\""), std::string::npos);
}

TEST_F(SignInProviderTest, ARefusedRefreshDeletesTheTokensAndAsksToConnectAgain) {
    serveGoogle();
    // 30 seconds are too few to send the token, so the provider goes to the token endpoint before
    // it asks for events.
    storeGoogleTokens(30);
    // invalid_grant is OAuth's answer for a refresh token that is no longer accepted. Trying again
    // cannot help, so the stored tokens go and the error asks for a new connection.
    server.route("POST", "/oauth2.googleapis.com/token", [](HTTPExchange& exchange) {
        exchange.respond(400, R"({"error":"invalid_grant"})", {{"Content-Type", "application/json"}});
    });
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<std::vector<CalendarEvent>> events =
        run(google.events(googleAccount(), Timestamp(0), Timestamp(1)));
    ASSERT_FALSE(events);
    EXPECT_TRUE(events.error().needsReconnect());
    EXPECT_FALSE(storedTokens("google:ada@example.com"));
}

// The log names the OAuth answer by its code and, for a service's error, by its HTTP status.
TEST_F(SignInProviderTest, ARefreshFailureIsLoggedWithTheAnswersCodeAndStatus) {
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases{
        {400, R"({"error":"invalid_grant"})", {R"("errorCode":7)", R"("provider":"google")"}},
        {503,
         R"({"error":"temporarily_unavailable"})",
         {R"("errorCode":1503)", R"("provider":"google")", R"("status":503)"}},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.status);
        // Writes out pending lines before they are counted, so the search below, which starts at
        // `earlier`, cannot find the previous case's entry.
        log.flush();
        const std::size_t earlier = mirror.lines().size();
        serveGoogle();
        // Stored anew for each case, because a refused refresh such as the first one deletes the
        // tokens.
        storeGoogleTokens(30);
        // Captures the case by value, since the route stays on the server after this turn of the
        // loop.
        server.route("POST", "/oauth2.googleapis.com/token", [refused](HTTPExchange& exchange) {
            exchange.respond(refused.status, refused.body, {{"Content-Type", "application/json"}});
        });
        GoogleCalendarProvider google(services(testGoogleClient()));
        ASSERT_FALSE(run(google.events(googleAccount(), Timestamp(0), Timestamp(1))));
        // Flushed again so that the failure's line has reached the mirror before the lines are
        // read.
        log.flush();
        const std::vector<std::string> lines = mirror.lines();
        const auto logged = std::find_if(lines.begin() + earlier, lines.end(), [](const std::string& line) {
            return line.find(R"("event":"calendar.token.refreshFailed")") != std::string::npos;
        });
        ASSERT_NE(logged, lines.end());
        for (const std::string& field : refused.fields) EXPECT_NE(logged->find(field), std::string::npos) << *logged;
    }
}

TEST_F(SignInProviderTest, OneRefreshServesCallersThatNeedItAtOnce) {
    serveGoogle();
    // Both callers find a token about to expire, so each of them needs the refresh.
    storeGoogleTokens(30);
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [](HTTPExchange& exchange) { exchange.respond(200, R"({"items":[]})"); });
    GoogleCalendarProvider google(services(testGoogleClient()));
    std::optional<CalendarResult<std::vector<CalendarEvent>>> first;
    std::optional<CalendarResult<std::vector<CalendarEvent>>> second;
    TaskScope scope(loop);
    // Both tasks are started before the loop is run to wait for them, so the second asks while the
    // first one's refresh is still open.
    scope.spawn(storeResult(google.events(googleAccount(), Timestamp(0), Timestamp(1)), first));
    scope.spawn(storeResult(google.events(googleAccount(), Timestamp(0), Timestamp(1)), second));
    ASSERT_TRUE(loop.runUntil([&] { return first && second; }, 20));
    EXPECT_TRUE(*first && *second);
    const std::vector<RecordedHTTPRequest> requests = server.requests();
    // Two refreshes would be more than wasteful: a service that replaces refresh tokens on use
    // could refuse the second one.
    EXPECT_EQ(std::ranges::count(requests, "/oauth2.googleapis.com/token", &RecordedHTTPRequest::path), 1);
}

TEST_F(SignInProviderTest, A429IsWaitedOutOnceWhenItsRetryAfterIsShort) {
    serveGoogle();
    storeGoogleTokens(3600);
    // Atomic because a handler may run on another thread than the test, and shared so that the
    // route's copy of the pointer keeps the counter alive.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [calls](HTTPExchange& exchange) {
                     // The first call sees 0 and gets the 429; the next sees 1 and gets the
                     // events. The final count of 2 means one retry and no more.
                     if ((*calls)++ == 0) {
                         exchange.respond(429, "{}", {{"Retry-After", "2"}});
                     } else {
                         exchange.respond(200, R"({"items":[]})");
                     }
                 });
    GoogleCalendarProvider google(services(testGoogleClient()));
    // The 2 seconds pass on the virtual clock that run() moves on, not in real time.
    EXPECT_TRUE(run(google.events(googleAccount(), Timestamp(0), Timestamp(1))));
    EXPECT_EQ(calls->load(), 2);

    // From here every call is told to wait an hour. That is too long to sit out, so the provider
    // returns the slow-down error at once; waiting would also exceed run()'s 100 virtual seconds.
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [](HTTPExchange& exchange) {
                     exchange.respond(429, "{}", {{"Retry-After", "3600"}});
                 });
    const CalendarResult<std::vector<CalendarEvent>> slowed =
        run(google.events(googleAccount(), Timestamp(0), Timestamp(1)));
    ASSERT_FALSE(slowed);
    EXPECT_EQ(slowed.error().description(), "The calendar service asked Nolt to slow down. It will try again shortly.");
}

TEST_F(SignInProviderTest, MalformedJSONIsAnUnreadableAnswer) {
    serveGoogle();
    storeGoogleTokens(3600);
    // The status is 200 and the JSON stops in the middle of an object, so the error can only come
    // from reading the body.
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events",
                 [](HTTPExchange& exchange) { exchange.respond(200, R"({"items":[{"id":)"); });
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<std::vector<CalendarEvent>> events =
        run(google.events(googleAccount(), Timestamp(0), Timestamp(1)));
    ASSERT_FALSE(events);
    EXPECT_EQ(events.error().description(), "The calendar service sent a response Nolt couldn't read.");
}

TEST_F(SignInProviderTest, DisconnectingGoogleDeletesTheTokensAndRevokesTheRefreshToken) {
    serveGoogle();
    storeGoogleTokens(3600);
    GoogleCalendarProvider google(services(testGoogleClient()));
    // run() needs a task with a value, so this coroutine waits for the disconnect and returns
    // true. Its captures live in the lambda object, which lasts until the end of this statement,
    // and by then run() has finished the task.
    run([&]() -> Task<bool> {
        co_await google.disconnect(googleAccount());
        co_return true;
    }());
    EXPECT_FALSE(storedTokens("google:ada@example.com"));
    const std::vector<RecordedHTTPRequest> requests = server.requests();
    const auto revoke = std::ranges::find(requests, "/oauth2.googleapis.com/revoke", &RecordedHTTPRequest::path);
    ASSERT_NE(revoke, requests.end());
    // The refresh token is the one revoked, and it must be read from the keyring before the entry
    // is deleted.
    EXPECT_EQ(revoke->body, "token=refresh-1");
}

TEST_F(SignInProviderTest, EventsStopAfterTenPagesOfACalendar) {
    serveGoogle();
    storeGoogleTokens(3600);
    server.route("GET", "/www.googleapis.com/calendar/v3/calendars/Ada%40Example.com/events", [](HTTPExchange& exchange) {
        const std::string page = authQueryValue(exchange.request().query, "pageToken");
        // A request without a page token is page 1. Every page names the next, so the list never
        // ends by itself: page 10 returns e10 and points to 11, which is not fetched.
        const int index = page.empty() ? 1 : std::stoi(page);
        exchange.respond(
            200,
            R"({"items":[{"id":"e)" + std::to_string(index) +
                R"(","summary":"Standup","start":{"dateTime":"2026-03-29T08:00:00Z"},"end":{"dateTime":"2026-03-29T08:15:00Z"}}],"nextPageToken":")" +
                std::to_string(index + 1) + "\"}");
    });
    GoogleCalendarProvider google(services(testGoogleClient()));
    const CalendarResult<std::vector<CalendarEvent>> events =
        run(google.events(googleAccount(), Timestamp(0), Timestamp(1)));
    ASSERT_TRUE(events) << events.error().description();
    // Reaching the limit is no failure: the ten events already read are returned.
    EXPECT_EQ(events->size(), 10u);
}

TEST_F(SignInProviderTest, OutlookSignInPagesOnlyThroughGraphAndReadsTheCalendarView) {
    serveAuthorization("/login.microsoftonline.com/common/oauth2/v2.0/authorize");
    server.route("POST", "/login.microsoftonline.com/common/oauth2/v2.0/token", [](HTTPExchange& exchange) {
        exchange.respond(200, tokenAnswer("graph-access", "graph-refresh", "Calendars.Read offline_access"),
                         {{"Content-Type", "application/json"}});
    });
    server.route("GET", "/graph.microsoft.com/v1.0/me/calendars", [](HTTPExchange& exchange) {
        // The first page links on with https to Graph's own host, and that link is followed. This
        // second page links to the same host with plain http, where paging has to stop.
        if (exchange.request().query.find("skip=1") != std::string::npos) {
            exchange.respond(200, R"({"value":[{"id":"c2","name":"Team"}],
              "@odata.nextLink":"http://graph.microsoft.com/v1.0/me/calendars?skip=2"})");
        } else {
            exchange.respond(200, R"({"value":[{"id":"c1","name":"Calendar","isDefaultCalendar":true,
              "owner":{"name":"Grace","address":"Grace@Contoso.com"}}],
              "@odata.nextLink":"https://graph.microsoft.com/v1.0/me/calendars?skip=1"})");
        }
    });
    server.route("GET", "/graph.microsoft.com/v1.0/me/calendars/c1/calendarView", [](HTTPExchange& exchange) {
        // The times have no offset of their own; the zone stands beside them. The next link leads
        // to another host and must not be followed, as the request would carry the access token
        // there.
        exchange.respond(200, R"({"value":[{"id":"e1","subject":"Planning","isAllDay":false,"isCancelled":false,
          "start":{"dateTime":"2026-03-29T08:00:00.0000000","timeZone":"UTC"},
          "end":{"dateTime":"2026-03-29T08:30:00.0000000","timeZone":"UTC"}}],
          "@odata.nextLink":"https://elsewhere.example/v1.0/steal"})");
    });
    MicrosoftCalendarProvider outlook(services(OAuthClient::microsoft("graph-client")));
    const CalendarResult<CalendarConnection> connection = run(outlook.connect());
    ASSERT_TRUE(connection) << connection.error().description();
    // Both the id and the label come from the default calendar's owner address, here in lowercase.
    // The Google label keeps its capitals.
    EXPECT_EQ(connection->id, "microsoft:grace@contoso.com");
    EXPECT_EQ(connection->label, "grace@contoso.com");
    // The plain-HTTP next link on the second page is not followed.
    ASSERT_EQ(connection->calendars.size(), 2u);
    // Microsoft's redirect goes to the name localhost, where Google's uses 127.0.0.1.
    EXPECT_TRUE(opened.at(0).find("redirect_uri=http%3A%2F%2Flocalhost%3A") != std::string::npos);

    // Built from the calendars the connection returned. Only c1 is marked as default and only c1
    // has a calendarView route.
    const CalendarAccountRecord account =
        CalendarAccountRecord::make(connection->id, CalendarProviderKind::microsoft, connection->label,
                                    connection->calendars, std::nullopt, loop.clock().now());
    const CalendarResult<std::vector<CalendarEvent>> events = run(outlook.events(account, Timestamp(0), Timestamp(1)));
    ASSERT_TRUE(events) << events.error().description();
    ASSERT_EQ(events->size(), 1u);
    // 08:00 UTC on 29 March 2026, the same instant as the Google review above.
    EXPECT_EQ((*events)[0].start, Timestamp::fromUnixSeconds(1774771200));
    for (const RecordedHTTPRequest& request : server.requests()) {
        EXPECT_EQ(request.path.find("steal"), std::string::npos);
        if (request.path.starts_with("/graph.")) {
            // Each Graph request, the calendar list included, asks for times in UTC; the event
            // times above are given in that zone.
            EXPECT_EQ(request.header("Prefer"), "outlook.timezone=\"UTC\"");
        }
    }
    run([&]() -> Task<bool> {
        co_await outlook.disconnect(account);
        co_return true;
    }());
    // Disconnecting removes the account's only entry, so nothing of the sign-in stays behind in
    // the keyring.
    EXPECT_TRUE(keys.items.empty());
}

}  // namespace
}  // namespace nolt::test
