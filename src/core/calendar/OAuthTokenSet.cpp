/*
 * Converts a token set to and from its stored JSON record. Both directions spell the keys out
 * separately, so a renamed key must change in both, and records already stored under the old name
 * would no longer read.
 */
#include "core/calendar/OAuthTokenSet.h"

#include "core/json/RecordReader.h"

namespace nolt {

std::expected<OAuthTokenSet, JSONError> OAuthTokenSet::fromJSON(JSONElement element) {
    OAuthTokenSet tokens;
    RecordReader reader(element);
    reader.required("accessToken", tokens.accessToken);
    reader.optional("refreshToken", tokens.refreshToken);
    reader.required("expiresAt", tokens.expiresAt);
    reader.required("scopes", tokens.scopes);
    // The reads above are not checked one by one; a failure comes out here, in place of the
    // tokens.
    return std::move(reader).finish(std::move(tokens));
}

void OAuthTokenSet::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "accessToken", accessToken);
    RecordCoding::encodeMember(writer, "refreshToken", refreshToken);
    RecordCoding::encodeMember(writer, "expiresAt", expiresAt);
    RecordCoding::encodeMember(writer, "scopes", scopes);
    writer.endObject();
}

}  // namespace nolt
