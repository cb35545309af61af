/*
 * Builds the requests of a sign-in and judges the answers to them. A sign-in runs from
 * authorizationURL through codeFromRedirectQuery and codeExchange to tokens; later renewals go
 * through refresh and again tokens. Redirect URI, state and PKCE pair have to be the same values
 * throughout one sign-in, and nothing here remembers them, so the caller carries them from step to
 * step. Link and form bodies share one encoder, encodedFields.
 */
#include "core/calendar/OAuthRequests.h"

#include "core/text/PercentEncoding.h"
#include "core/json/JSONDocument.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace nolt::OAuthRequests {

namespace {

using Fields = std::vector<std::pair<std::string_view, std::string>>;

// Seconds assumed when a token response gives no usable "expires_in".
constexpr double kDefaultLifetime = 3600;

std::string joined(const std::vector<std::string>& scopes) {
    std::string text;
    for (const std::string& scope : scopes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += scope;
    }
    return text;
}

// Only values are encoded. A name containing "&", "=" or a space would break the text apart, and
// that includes the names of a client's extra parameters.
std::string encodedFields(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!text.empty()) {
            text += '&';
        }
        text.append(name);
        text += '=';
        text += formEncode(value);
    }
    return text;
}

CalendarHTTPRequest formPost(std::string url, const Fields& fields) {
    return CalendarHTTPRequest{
        .method = "POST",
        .url = std::move(url),
        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}},
        .body = encodedFields(fields),
        .timeoutSeconds = 60,
    };
}

// The client's secret and, for Microsoft, its scopes: the fields every token request ends with.
void appendClientFields(const OAuthClient& client, Fields& fields) {
    // The identifier is already in the list when this runs; a client without a secret sends no
    // such field at all, rather than an empty one.
    if (client.clientSecret) {
        fields.emplace_back("client_secret", *client.clientSecret);
    }
    if (client.provider.rawValue == "microsoft") {
        fields.emplace_back("scope", joined(client.scopes));
    }
}

// `value` is absent for an item without "=", which keeps "code" distinct from "code=...".
struct QueryParameter {
    std::string name;
    std::optional<std::string> value;
};

// The parameters of a raw query in order; nothing when any part is not validly encoded.
std::optional<std::vector<QueryParameter>> parameters(std::string_view query) {
    std::vector<QueryParameter> found;
    // Without this exit the loop would run once and report a single parameter with an empty name.
    if (query.empty()) {
        return found;
    }
    std::size_t from = 0;
    // `<=` lets a trailing "&" count as one more, empty item: for "a=1&" the second round starts
    // at 4, the size, and the next start, 5, ends the loop.
    while (from <= query.size()) {
        const std::size_t end = std::min(query.find('&', from), query.size());
        const std::string_view item = query.substr(from, end - from);
        const std::size_t equals = item.find('=');
        // The split comes before the decoding, so an encoded "&" or "=" stays part of its name or
        // value. Only the first "=" divides: "a=b=c" is name "a" with value "b=c".
        std::optional<std::string> name = PercentEncoding::decoded(item.substr(0, equals));
        if (!name) {
            return std::nullopt;
        }
        QueryParameter parameter{.name = std::move(*name), .value = std::nullopt};
        if (equals != std::string_view::npos) {
            parameter.value = PercentEncoding::decoded(item.substr(equals + 1));
            if (!parameter.value) {
                return std::nullopt;
            }
        }
        found.push_back(std::move(parameter));
        from = end + 1;
    }
    return found;
}

// The first parameter of that name wins and later duplicates are ignored. The pointer leads into
// the vector, so it must not outlive it; null means no such name, whereas a pointer to an empty
// optional means the name came without "=".
const std::optional<std::string>* valueOf(const std::vector<QueryParameter>& parameters, std::string_view name) {
    for (const QueryParameter& parameter : parameters) {
        if (parameter.name == name) {
            return &parameter.value;
        }
    }
    return nullptr;
}

bool has(const std::optional<std::string>* value) { return value && value->has_value(); }

// A lifetime in seconds: a finite JSON number, or a text that reads whole as one.
std::optional<double> lifetime(JSONElement member) {
    double seconds = 0;
    if (const std::expected<double, JSONError> number = member.number()) {
        seconds = *number;
    } else if (const std::expected<std::string_view, JSONError> text = member.string()) {
        // The whole text has to be consumed: "3600" is accepted, but "3600s" stops at the "s" and
        // is refused. from_chars also reads "inf" and "nan", which is why the finite check below
        // covers texts too.
        const char* end = text->data() + text->size();
        const std::from_chars_result parsed = std::from_chars(text->data(), end, seconds);
        if (parsed.ec != std::errc() || parsed.ptr != end || text->empty()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // A lifetime that is not finite would never need a refresh, or never be written.
    return std::isfinite(seconds) ? std::optional<double>(seconds) : std::nullopt;
}

bool isGranted(std::string_view required, const std::vector<std::string>& granted) {
    for (const std::string& scope : granted) {
        if (scope == required) {
            return true;
        }
        // A service may put a resource prefix before a scope: "x/Calendars.Read" (16 characters)
        // grants "Calendars.Read" (14) because the character at 16 - 14 - 1 = 1 is "/".
        // "MyCalendars.Read" does not. The size test comes first so that this index cannot wrap
        // below zero.
        if (scope.size() > required.size() && scope.ends_with(required) &&
            scope[scope.size() - required.size() - 1] == '/') {
            return true;
        }
    }
    return false;
}

std::vector<std::string> splitAtSpaces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find(' ', from), text.size());
        // Skips the empty pieces that leading or doubled spaces would give, so "a  b" yields just
        // "a" and "b".
        if (end > from) {
            pieces.emplace_back(text.substr(from, end - from));
        }
        from = end + 1;
    }
    return pieces;
}

[[nodiscard]] std::expected<OAuthTokenSet, OAuthError> successfulTokens(
    const std::optional<JSONObject>& object, const OAuthClient& client, Timestamp now,
    std::optional<std::string> previousRefreshToken) {
    const OAuthError unreadable = OAuthError::of(OAuthError::Case::invalidResponse);
    if (!object) {
        return std::unexpected(unreadable);
    }
    const std::expected<std::optional<std::string_view>, JSONError> access =
        object->optional<std::string_view>("access_token");
    if (!access || !*access || (*access)->empty()) {
        return std::unexpected(unreadable);
    }
    const std::optional<JSONElement> expiresIn = object->find("expires_in");
    // Absent and unusable lifetimes both fall back to the default, so neither fails the sign-in. A
    // zero or negative number is kept, which makes needsRefresh true at once.
    const double seconds = (expiresIn ? lifetime(*expiresIn) : std::nullopt).value_or(kDefaultLifetime);

    // Starts from the scopes asked for, since OAuth lets a service omit "scope" when it granted
    // exactly those.
    OAuthTokenSet tokens{.accessToken = std::string(**access),
                         .refreshToken = std::nullopt,
                         .expiresAt = now + seconds,
                         .scopes = client.scopes};
    const std::expected<std::optional<std::string_view>, JSONError> scope = object->optional<std::string_view>("scope");
    if (scope && *scope) {
        // From here the service's list replaces the assumed one, and every required scope is
        // tested before failing, so the error carries all the missing ones together.
        tokens.scopes = splitAtSpaces(**scope);
        std::vector<std::string> missing;
        for (const std::string& required : client.requiredScopes) {
            if (!isGranted(required, tokens.scopes)) {
                missing.push_back(required);
            }
        }
        if (!missing.empty()) {
            return std::unexpected(OAuthError::missing(std::move(missing)));
        }
    }
    const std::expected<std::optional<std::string_view>, JSONError> refreshed =
        object->optional<std::string_view>("refresh_token");
    const std::string_view trimmed = refreshed && *refreshed ? Whitespace::trimmed(**refreshed) : std::string_view();
    // Google normally sends no new refresh token on a renewal; dropping the previous one here
    // would force the person to connect again after the access token expires. A new token replaces
    // the old one, as services may rotate them.
    tokens.refreshToken = trimmed.empty() ? std::move(previousRefreshToken) : std::optional<std::string>(trimmed);
    return tokens;
}

}  // namespace

std::string formEncode(std::string_view value) { return PercentEncoding::encoded(value); }

std::string authorizationURL(const OAuthClient& client, std::string_view redirectURI, std::string_view state,
                             const PKCE& pkce) {
    Fields fields{
        {"client_id", client.clientID},
        {"response_type", "code"},
        {"redirect_uri", std::string(redirectURI)},
        {"scope", joined(client.scopes)},
        {"state", std::string(state)},
        {"code_challenge", pkce.challenge},
        {"code_challenge_method", pkce.method},
    };
    // The extras follow the fixed fields and do not replace them: a name already used above would
    // appear twice in the link.
    for (const auto& [name, value] : client.extraAuthorizationParameters) {
        fields.emplace_back(name, value);
    }
    const std::string_view endpoint = client.authorizationEndpoint;
    // Cuts off a query the endpoint may already have, so that the link has exactly one "?";
    // without one, find gives npos and the endpoint stays whole.
    return std::string(endpoint.substr(0, endpoint.find('?'))) + "?" + encodedFields(fields);
}

[[nodiscard]] std::expected<std::string, OAuthError> codeFromRedirectQuery(std::string_view query,
                                                                           std::string_view expectedState) {
    // A badly encoded query becomes an empty list, which then fails the state check just below.
    const std::vector<QueryParameter> found = parameters(query).value_or(std::vector<QueryParameter>());
    const std::optional<std::string>* state = valueOf(found, "state");
    // The emptiness test matters when `expectedState` is itself empty: a bare "state=" would
    // otherwise count as a match.
    if (!has(state) || (*state)->empty() || **state != expectedState) {
        return std::unexpected(OAuthError::of(OAuthError::Case::stateMismatch));
    }
    if (const std::optional<std::string>* error = valueOf(found, "error"); has(error)) {
        if (**error == "access_denied") {
            return std::unexpected(OAuthError::of(OAuthError::Case::accessDenied));
        }
        // A redirect has no HTTP status of its own, so 400 stands in and the logged number becomes
        // 1400.
        return std::unexpected(OAuthError::server(400, **error));
    }
    if (const std::optional<std::string>* code = valueOf(found, "code"); has(code)) {
        const std::string_view trimmed = Whitespace::trimmed(**code);
        if (!trimmed.empty()) {
            return std::string(trimmed);
        }
    }
    return std::unexpected(OAuthError::of(OAuthError::Case::missingCode));
}

// The service hashes `verifier` and compares it with the challenge from the link, so it must come
// from the same PKCE pair.
CalendarHTTPRequest codeExchange(const OAuthClient& client, std::string_view code, std::string_view redirectURI,
                                 std::string_view verifier) {
    Fields fields{
        {"client_id", client.clientID},
        {"grant_type", "authorization_code"},
        {"code", std::string(code)},
        {"redirect_uri", std::string(redirectURI)},
        {"code_verifier", std::string(verifier)},
    };
    appendClientFields(client, fields);
    return formPost(client.tokenEndpoint, fields);
}

// The response may lack a refresh token, so hand this same `refreshToken` to tokens as
// `previousRefreshToken`.
CalendarHTTPRequest refresh(const OAuthClient& client, std::string_view refreshToken) {
    Fields fields{
        {"client_id", client.clientID},
        {"grant_type", "refresh_token"},
        {"refresh_token", std::string(refreshToken)},
    };
    appendClientFields(client, fields);
    return formPost(client.tokenEndpoint, fields);
}

// Uses the shared form but no client fields: the token alone identifies what to revoke.
CalendarHTTPRequest googleRevoke(std::string_view token) {
    return formPost("https://oauth2.googleapis.com/revoke", {{"token", std::string(token)}});
}

[[nodiscard]] std::expected<OAuthTokenSet, OAuthError> tokens(std::string_view body, int status,
                                                              const OAuthClient& client, Timestamp now,
                                                              std::optional<std::string> previousRefreshToken) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(body);
    // Stays empty for a body that is no JSON object, and the status then decides: an HTML page
    // with status 200 becomes invalidResponse, with 503 a server error without a value.
    std::optional<JSONObject> object;
    if (document) {
        if (std::expected<JSONObject, JSONError> root = document->root().object()) {
            object = *root;
        }
    }
    if (status >= 200 && status <= 299) {
        return successfulTokens(object, client, now, std::move(previousRefreshToken));
    }
    if (object) {
        const std::expected<std::optional<std::string_view>, JSONError> error =
            object->optional<std::string_view>("error");
        if (error && *error) {
            // Kept apart from other errors because repeating the request cannot help; the account
            // has to be connected again.
            if (**error == "invalid_grant") {
                return std::unexpected(OAuthError::of(OAuthError::Case::invalidGrant));
            }
            // The value ends up in a sentence shown to the person, so its length is limited here.
            return std::unexpected(OAuthError::server(status, std::string(Graphemes::prefix(**error, 40))));
        }
    }
    return std::unexpected(OAuthError::server(status, std::nullopt));
}

}  // namespace nolt::OAuthRequests
