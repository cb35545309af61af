// Why a step of connecting a calendar account failed: a case with its payload, the sentence
// shown to the person (`errorDescription`, unchanged) and the number the diagnostics log
// (`code`). The texts never name missing scopes and show at most the service's error value.
// A plain value: any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct OAuthError {
    enum class Case {
        missingScopes,    // 8
        server,           // 1000 + status
        notConfigured,    // 1
        cancelled,        // 2
        timedOut,         // 3
        stateMismatch,    // 4
        accessDenied,     // 5
        missingCode,      // 6
        invalidGrant,     // 7
        invalidResponse,  // 9
    };

    Case kind = Case::invalidResponse;
    // missingScopes: the required scopes not granted, in required order.
    std::vector<std::string> missingScopes;
    // server: the HTTP status and the service's error value, when it sent one.
    int status = 0;
    std::optional<std::string> serverCode;

    static OAuthError of(Case kind) { return OAuthError{.kind = kind}; }
    static OAuthError server(int status, std::optional<std::string> code) {
        return OAuthError{.kind = Case::server, .status = status, .serverCode = std::move(code)};
    }
    static OAuthError missing(std::vector<std::string> scopes) {
        return OAuthError{.kind = Case::missingScopes, .missingScopes = std::move(scopes)};
    }

    std::string errorDescription() const;
    int code() const;

    // A redirect that does not carry this sign-in's state (any local process can send one to
    // the loopback port): the listener ignores it and keeps waiting for the real redirect.
    bool canKeepWaiting() const { return kind == Case::stateMismatch; }

    bool operator==(const OAuthError&) const = default;
};

}  // namespace nolt
