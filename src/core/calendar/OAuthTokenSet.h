// The tokens of one calendar account, as the token store keeps them (in the secret store,
// one item per account): the access token, the refresh token when the service gave one, when
// the access token expires and the scopes granted.
//
// JSON form {"accessToken", "refreshToken"?, "expiresAt" (seconds since 2001), "scopes"};
// all but "refreshToken" are required; other keys are ignored and not written back.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct OAuthTokenSet {
    std::string accessToken;
    std::optional<std::string> refreshToken;
    Timestamp expiresAt;
    std::vector<std::string> scopes;

    // Less than `margin` seconds of the access token's life are left at `at` (or none).
    bool needsRefresh(Timestamp at, double margin = 120) const { return expiresAt - at < margin; }

    [[nodiscard]] static std::expected<OAuthTokenSet, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const OAuthTokenSet&) const = default;
};

}  // namespace nolt
