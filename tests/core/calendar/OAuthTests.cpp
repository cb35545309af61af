/*
 * Checks the calendar sign-in step by step without a browser or a server: the PKCE pair and state,
 * the authorization link, the redirect that comes back, the token requests and the replies to
 * them. Each step is a function from plain values to a string, a request or an expected result, so
 * most checks compare complete literals. Two shared clients run through the tests, one per
 * service, because the services differ in redirect host, scopes and extra parameters. Time is
 * passed in as a constant, which makes expiry times exact. The last tests cover the stored form of
 * a token set and the texts and codes of the errors.
 */
#include "core/calendar/OAuthRequests.h"
#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Case = OAuthError::Case;
constexpr Timestamp kNow(780'000'000);
// Contains only letters, digits, "-" and "_", so the redirect rows can paste it into a query
// without encoding it.
constexpr std::string_view kState = "s7Hq_state-32-characters-long_x";

// The static is built on first use and lives until the program ends, so tables may keep a
// reference to it. This client has no secret, and tests that need one build their own.
const OAuthClient& google() {
    static const OAuthClient client = OAuthClient::google("g-client", std::nullopt);
    return client;
}

const OAuthClient& microsoft() {
    static const OAuthClient client = OAuthClient::microsoft("m-client");
    return client;
}

// True for an empty text as well, so callers check the length separately.
bool inAlphabet(std::string_view text, std::string_view alphabet) {
    return text.find_first_not_of(alphabet) == std::string_view::npos;
}

TEST(PKCE, VerifiersStatesAndChallengesHaveTheirShapes) {
    // This pair is the worked example of RFC 7636, so the challenge is compared with a value
    // computed elsewhere and not just with this code's own output.
    EXPECT_EQ(PKCE::forVerifier("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk").challenge,
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // 62 letters and digits plus four signs make 66 characters. The base64url alphabet below lacks
    // "." and "~" and has 64.
    constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    constexpr std::string_view kBase64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::set<std::string> verifiers;
    std::set<char> seen;
    for (int i = 0; i < 50; ++i) {
        const PKCE pair = PKCE::generate();
        EXPECT_EQ(pair.verifier.size(), 64u);
        EXPECT_TRUE(inAlphabet(pair.verifier, kUnreserved)) << pair.verifier;
        // S256 hashes the verifier with SHA-256. The 32 bytes are 256 bits, which take 43
        // characters at six bits each once the padding is left off.
        EXPECT_EQ(pair.challenge.size(), 43u);
        EXPECT_EQ(pair.challenge, PKCE::forVerifier(pair.verifier).challenge);
        EXPECT_EQ(pair.method, "S256");
        verifiers.insert(pair.verifier);
        seen.insert(pair.verifier.begin(), pair.verifier.end());
        const std::string state = PKCE::randomState();
        EXPECT_EQ(state.size(), 32u);
        EXPECT_TRUE(inAlphabet(state, kBase64URL)) << state;
    }
    // The set drops duplicates, so 50 entries mean that no verifier came up twice.
    EXPECT_EQ(verifiers.size(), 50u);
    // 3,200 draws reach every one of the 66 characters, the last ones included.
    EXPECT_EQ(seen.size(), 66u);
    // These bits split into the values 62, 63, 62, 63, the two places where base64url differs from
    // plain base64, which would give "+/+/".
    const std::vector<std::uint8_t> bytes{0xFB, 0xFF, 0xBF};
    EXPECT_EQ(PKCE::base64URL(bytes), "-_-_");
    // One byte leaves two characters and two bytes leave three, with no "=" at the end.
    EXPECT_EQ(PKCE::base64URL(std::vector<std::uint8_t>{0xFF}), "_w");
    EXPECT_EQ(PKCE::base64URL(std::vector<std::uint8_t>{0xFF, 0xEE}), "_-4");
}

TEST(OAuthRequests, FormValuesKeepOnlyUnreservedCharacters) {
    // A space becomes %20 and not "+", and a real plus becomes %2B. The four signs "~", ".", "_"
    // and "-" pass through unchanged.
    EXPECT_EQ(OAuthRequests::formEncode("a b+c/d:e?f=g&h~i.j_k-l"), "a%20b%2Bc%2Fd%3Ae%3Ff%3Dg%26h~i.j_k-l");
    // Encoding works on the UTF-8 bytes, so the one letter "ü" turns into two escapes.
    EXPECT_EQ(OAuthRequests::formEncode("Zürich"), "Z%C3%BCrich");
}

TEST(OAuthRequests, AuthorizationLinksCarryTheParametersInOrder) {
    const PKCE pair = PKCE::forVerifier("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    // The two services get different loopback hosts, and the port is written even when it is 0.
    EXPECT_EQ(google().redirectURI(8080), "http://127.0.0.1:8080");
    EXPECT_EQ(microsoft().redirectURI(0), "http://localhost:0");
    // The whole link is compared, so the order of the parameters counts. The scopes are joined by
    // a space, encoded as %20, inside one parameter.
    EXPECT_EQ(OAuthRequests::authorizationURL(google(), google().redirectURI(49152), "st", pair),
              "https://accounts.google.com/o/oauth2/v2/auth?client_id=g-client&response_type=code"
              "&redirect_uri=http%3A%2F%2F127.0.0.1%3A49152"
              "&scope=https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcalendar.calendarlist.readonly%20"
              "https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcalendar.events.readonly"
              "&state=st&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256"
              "&access_type=offline&prompt=select_account%20consent");
    // Here the request for a refresh token is the offline_access scope, where the Google link uses
    // access_type=offline. The closing parameters differ as well.
    EXPECT_EQ(OAuthRequests::authorizationURL(microsoft(), "http://localhost:5", "st", pair),
              "https://login.microsoftonline.com/common/oauth2/v2.0/authorize?client_id=m-client"
              "&response_type=code&redirect_uri=http%3A%2F%2Flocalhost%3A5&scope=offline_access%20Calendars.Read"
              "&state=st&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256"
              "&prompt=select_account&response_mode=query");
}

TEST(OAuthRequests, RedirectQueriesYieldTheCodeOrTheirError) {
    const std::string state = "state=" + std::string(kState);
    // A row with a code expects success and its error is ignored; a row without one expects
    // exactly that error. The rows show that the state is checked before anything else: a wrong
    // state with access_denied is a mismatch, not a refusal. Names are case-sensitive, the first
    // of two codes counts, escapes are decoded and the code is then trimmed, and a plus stays a
    // plus.
    const struct {
        std::string query;
        std::optional<std::string> code;
        OAuthError error;
    } rows[] = {
        {state + "&code=4%2F0AX4Xf", "4/0AX4Xf", {}},
        {"code=%20abc%0A&" + state + "&scope=x", "abc", {}},
        {state + "&code=first&code=second", "first", {}},
        {state + "&code=a+b", "a+b", {}},
        {state + "&error=access_denied", std::nullopt, OAuthError::of(Case::accessDenied)},
        {"state=wrong&error=access_denied", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"error=access_denied", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"state&code=abc", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"state=&code=abc", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"State=" + std::string(kState) + "&code=abc", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {state + "&error=invalid_scope&error_description=Bad", std::nullopt, OAuthError::server(400, "invalid_scope")},
        {state + "&code=%20%09", std::nullopt, OAuthError::of(Case::missingCode)},
        {state + "&code", std::nullopt, OAuthError::of(Case::missingCode)},
        {state, std::nullopt, OAuthError::of(Case::missingCode)},
        // Not validly percent-encoded: read as a query without parameters.
        {state + "&code=%zz", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {state + "&code=%", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {state + "&code=%C3%28", std::nullopt, OAuthError::of(Case::stateMismatch)},
        {"%" + state, std::nullopt, OAuthError::of(Case::stateMismatch)},
    };
    for (const auto& row : rows) {
        const std::expected<std::string, OAuthError> code = OAuthRequests::codeFromRedirectQuery(row.query, kState);
        if (row.code) {
            EXPECT_EQ(code, *row.code) << row.query;
        } else {
            ASSERT_FALSE(code) << row.query;
            EXPECT_EQ(code.error(), row.error) << row.query;
            // Among these errors a state mismatch alone allows further waiting: such a request may
            // have nothing to do with this sign-in, so the real redirect can still come.
            EXPECT_EQ(code.error().canKeepWaiting(), row.error.kind == Case::stateMismatch) << row.query;
        }
    }
    const OAuthError scope = OAuthError::server(400, "invalid_scope");
    EXPECT_EQ(scope.errorDescription(), "The calendar service returned an error (invalid_scope).");
    // HTTP status 400 gives 1400, which keeps server errors apart from the fixed codes 1 to 9
    // checked in TextsAndCodes.
    EXPECT_EQ(scope.code(), 1400);
}

// Splits a form body at "&" and keeps what precedes each "=", without decoding. This lets a test
// check which fields are sent, and in what order, without repeating their values. An empty body
// gives an empty list.
std::vector<std::string> fieldNames(const CalendarHTTPRequest& request) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from < request.body.size()) {
        // After the last "&" find returns npos, which min turns into the body's length. For
        // "a=1&b=2" the ends are 3 and 7, and the next start, 8, stops the loop.
        const std::size_t end = std::min(request.body.find('&', from), request.body.size());
        const std::string item = request.body.substr(from, end - from);
        names.push_back(item.substr(0, item.find('=')));
        from = end + 1;
    }
    return names;
}

TEST(OAuthRequests, TokenRequestsAreFormPosts) {
    // The code contains "/" and a space to show that values are encoded, while the "~" of the
    // verifier is unreserved and stays.
    const CalendarHTTPRequest exchange =
        OAuthRequests::codeExchange(google(), "4/0A b", "http://127.0.0.1:5", "verifier~1");
    EXPECT_EQ(exchange.method, "POST");
    EXPECT_EQ(exchange.url, "https://oauth2.googleapis.com/token");
    EXPECT_EQ(exchange.timeoutSeconds, 60);
    EXPECT_EQ(exchange.headers,
              (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/x-www-form-urlencoded"},
                                                                {"Accept", "application/json"}}));
    EXPECT_EQ(exchange.body,
              "client_id=g-client&grant_type=authorization_code&code=4%2F0A%20b"
              "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5&code_verifier=verifier~1");
    // A secret of mere whitespace counts as none, so no client_secret field is sent. A real one is
    // trimmed, since a stray line break would change its value.
    EXPECT_EQ(OAuthClient::google("g", " \n\t").clientSecret, std::nullopt);
    const OAuthClient withSecret = OAuthClient::google("g", " s3cret\n");
    EXPECT_EQ(withSecret.clientSecret, "s3cret");
    EXPECT_EQ(fieldNames(OAuthRequests::codeExchange(withSecret, "c", "r", "v")),
              (std::vector<std::string>{"client_id", "grant_type", "code", "redirect_uri", "code_verifier",
                                        "client_secret"}));
    const CalendarHTTPRequest microsoftExchange = OAuthRequests::codeExchange(microsoft(), "c", "r", "v");
    EXPECT_EQ(microsoftExchange.url, "https://login.microsoftonline.com/common/oauth2/v2.0/token");
    // Microsoft's exchange repeats the scopes as a sixth field, where the Google client with a
    // secret sends client_secret.
    EXPECT_TRUE(microsoftExchange.body.ends_with("&scope=offline_access%20Calendars.Read"));
    EXPECT_EQ(fieldNames(microsoftExchange).size(), 6u);

    // The plus in the token must be sent as %2B, because a form decoder reads a bare one as a
    // space.
    EXPECT_EQ(OAuthRequests::refresh(withSecret, "1//r+t").body,
              "client_id=g&grant_type=refresh_token&refresh_token=1%2F%2Fr%2Bt&client_secret=s3cret");
    EXPECT_EQ(fieldNames(OAuthRequests::refresh(microsoft(), "r")),
              (std::vector<std::string>{"client_id", "grant_type", "refresh_token", "scope"}));
    const CalendarHTTPRequest revoke = OAuthRequests::googleRevoke("1//tok");
    EXPECT_EQ(revoke.url, "https://oauth2.googleapis.com/revoke");
    EXPECT_EQ(revoke.body, "token=1%2F%2Ftok");
}

TEST(OAuthRequests, TokenResponsesBecomeTokenSets) {
    const std::string listScope = OAuthClient::googleScopes()[0];
    const std::string eventsScope = OAuthClient::googleScopes()[1];
    // The reply holds nothing but an access token, so the rest is filled in: the previous refresh
    // token, a lifetime of 3600 seconds and the full list of requested scopes. The access token
    // keeps its blanks, while refresh tokens are trimmed.
    std::expected<OAuthTokenSet, OAuthError> set =
        OAuthRequests::tokens(R"({"access_token":" ya29 "})", 200, google(), kNow, "previous");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->accessToken, " ya29 ");
    EXPECT_EQ(set->refreshToken, "previous");
    EXPECT_EQ(set->expiresAt, kNow + 3600);
    EXPECT_EQ(set->scopes, OAuthClient::googleScopes());

    // The lifetime may be a number or a string holding one. The string has to be numeric to its
    // end, so "12 " fails, and "nan" and "inf" are refused because no expiry can be computed from
    // them. Each failure falls back to 3600 seconds instead of rejecting the token.
    const struct {
        const char* expiresIn;
        double seconds;
    } lifetimes[] = {{"1799", 1799},    {"\"1799\"", 1799}, {"\"59.5\"", 59.5}, {"\"soon\"", 3600}, {"\"\"", 3600},
                     {"\"12 \"", 3600}, {"\"nan\"", 3600},  {"\"inf\"", 3600},  {"null", 3600},     {"true", 3600}};
    for (const auto& row : lifetimes) {
        set = OAuthRequests::tokens(std::string(R"({"access_token":"a","expires_in":)") + row.expiresIn + "}", 200,
                                    google(), kNow, std::nullopt);
        ASSERT_TRUE(set) << row.expiresIn;
        EXPECT_EQ(set->expiresAt, kNow + row.seconds) << row.expiresIn;
    }

    // A blank refresh token must not replace the stored one, or the account could no longer be
    // refreshed. The scope with the Graph address in front satisfies the requested Calendars.Read,
    // but "xCalendars.Read" in the failures below does not.
    set = OAuthRequests::tokens(R"({"access_token":"a","refresh_token":"  ","scope":"offline_access )"
                                R"(https://graph.microsoft.com/Calendars.Read"})",
                                200, microsoft(), kNow, "kept");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->refreshToken, "kept");
    EXPECT_EQ(set->scopes, (std::vector<std::string>{"offline_access", "https://graph.microsoft.com/Calendars.Read"}));
    set = OAuthRequests::tokens(R"({"access_token":"a","refresh_token":" new\n"})", 200, microsoft(), kNow, "old");
    EXPECT_EQ(set->refreshToken, "new");

    // Rows use the Google client unless they name another. The status is judged before the body:
    // 302 is a server error even with a token, while 201 counts as success and then fails on the
    // numeric token. Of the 60-letter error name 40 letters are kept, and an error that is an
    // object, not a string, gives no name.
    const struct {
        std::string body;
        int status;
        OAuthError error;
        const OAuthClient& client = google();
    } failures[] = {
        {R"({"access_token":"a","scope":")" + eventsScope + "\"}", 200, OAuthError::missing({listScope})},
        {R"({"access_token":"a","scope":""})", 200, OAuthError::missing(OAuthClient::googleScopes())},
        {R"({"access_token":"a","scope":"xCalendars.Read"})", 200, OAuthError::missing({"Calendars.Read"}),
         microsoft()},
        {R"({"access_token":""})", 200, OAuthError::of(Case::invalidResponse)},
        {R"({"access_token":7})", 201, OAuthError::of(Case::invalidResponse)},
        {"<html>ok</html>", 200, OAuthError::of(Case::invalidResponse)},
        {"[]", 200, OAuthError::of(Case::invalidResponse)},
        {R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})", 400,
         OAuthError::of(Case::invalidGrant)},
        {R"({"error":")" + std::string(60, 'x') + "\"}", 401, OAuthError::server(401, std::string(40, 'x'))},
        {"<html>Service Unavailable</html>", 503, OAuthError::server(503, std::nullopt)},
        {R"({"error":{"code":"x"}})", 400, OAuthError::server(400, std::nullopt)},
        {R"({"access_token":"a"})", 302, OAuthError::server(302, std::nullopt)},
    };
    for (const auto& row : failures) {
        const auto result = OAuthRequests::tokens(row.body, row.status, row.client, kNow, std::nullopt);
        ASSERT_FALSE(result) << row.body;
        EXPECT_EQ(result.error(), row.error) << row.body;
    }
    // Without an error name the text shows the HTTP status in its place.
    EXPECT_EQ(OAuthError::server(503, std::nullopt).errorDescription(),
              "The calendar service returned an error (HTTP 503).");
}

TEST(OAuthTokenSet, RefreshMarginAndJSON) {
    const OAuthTokenSet set{.accessToken = "a", .refreshToken = std::nullopt, .expiresAt = kNow, .scopes = {"s"}};
    // Refreshing starts when fewer than 120 seconds are left: not at 121 or exactly 120, but at
    // 119, and also once the token has expired.
    EXPECT_FALSE(set.needsRefresh(kNow - 121));
    EXPECT_FALSE(set.needsRefresh(kNow - 120));
    EXPECT_TRUE(set.needsRefresh(kNow - 119));
    EXPECT_TRUE(set.needsRefresh(kNow + 5));
    // A missing refresh token is left out of the JSON, not written as null.
    EXPECT_EQ(test::encoded(set), R"({"accessToken":"a","expiresAt":780000000,"scopes":["s"]})");
    // The unknown member "x" is ignored, so extra members don't make a stored set unreadable.
    EXPECT_EQ(
        test::decoded<OAuthTokenSet>(R"({"accessToken":"a","refreshToken":"r","expiresAt":1.5,"scopes":[],"x":1})")
            ->refreshToken,
        "r");
    // The scopes are required, unlike the refresh token, and expiresAt must be a number.
    EXPECT_FALSE(test::decoded<OAuthTokenSet>(R"({"accessToken":"a","expiresAt":1})"));
    EXPECT_FALSE(test::decoded<OAuthTokenSet>(R"({"accessToken":"a","expiresAt":"soon","scopes":[]})"));
}

TEST(OAuthError, TextsAndCodes) {
    // Codes and texts are written out so that an accidental renumbering or rewording fails here.
    const struct {
        OAuthError error;
        int code;
        const char* text;
    } rows[] = {
        {OAuthError::missing({"x"}), 8,
         "Nolt needs permission to see your events. Connect again and leave \u201CSee events\u201D checked."},
        {OAuthError::of(Case::notConfigured), 1, "This build of Nolt isn't set up to connect to that calendar yet."},
        {OAuthError::of(Case::cancelled), 2, "Connecting was cancelled."},
        {OAuthError::of(Case::timedOut), 3, "Nolt didn't hear back from the browser. Try connecting again."},
        {OAuthError::of(Case::stateMismatch), 4,
         "The sign-in response didn't match this request, so Nolt ignored it. Try again."},
        {OAuthError::of(Case::accessDenied), 5, "Access wasn't granted, so nothing was connected."},
        {OAuthError::of(Case::missingCode), 6, "The sign-in page didn't return an authorization code. Try again."},
        {OAuthError::of(Case::invalidGrant), 7, "Access to this calendar has ended. Connect it again."},
        {OAuthError::of(Case::invalidResponse), 9, "The calendar service sent a response Nolt couldn't read."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.errorDescription(), row.text);
    }
    // Equality includes the missing scopes and not just the kind, which the failure rows for token
    // replies rely on.
    EXPECT_NE(OAuthError::missing({"a"}), OAuthError::missing({"b"}));
}

}  // namespace
}  // namespace nolt
