/*
 * Builds, checks, reads and writes the follow-up plan of one statement. Checking is a separate
 * step: make, fromJSON and toJSON do not call isValid, so a plan can carry an overlong owner or an
 * impossible due day until a caller asks. The due day stays text in the record; components turns
 * it into numbers on demand, and isValid uses that same parse as its test.
 */
#include "core/model/FollowUpDetails.h"

#include "core/base/CivilTime.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"

#include <charconv>

namespace nolt {

namespace {

// Shared by reading and writing, so both agree on which keys count as unknown. A new field's key
// belongs here too.
const KnownKeys& followUpDetailKeys() {
    static const KnownKeys keys{"id", "claimKey", "modifiedAt", "owner", "dueDay", "waitingOn"};
    return keys;
}

// Tests the characters first because from_chars alone would accept "-1" and would read "1x" as 1.
// Its result goes unchecked: the callers pass two or four characters, which always fit an int.
std::optional<int> digits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// An absent text passes, as does one exactly at the limit.
bool withinLength(const std::optional<std::string>& text, std::size_t limit) {
    return !text || Graphemes::count(*text) <= limit;
}

}  // namespace

FollowUpDetails FollowUpDetails::make(std::string claimKey, std::optional<std::string> owner,
                                      std::optional<std::string> dueDay, std::optional<std::string> waitingOn,
                                      Timestamp now) {
    FollowUpDetails details;
    // Must precede the move below, which leaves claimKey with unspecified content.
    details.id = UUID::derived("nolt-follow-up|" + claimKey);
    details.claimKey = std::move(claimKey);
    details.owner = std::move(owner);
    details.dueDay = std::move(dueDay);
    details.waitingOn = std::move(waitingOn);
    details.modifiedAt = now;
    return details;
}

bool FollowUpDetails::isValid() const {
    return !claimKey.empty() && Graphemes::count(claimKey) <= maxClaimKeyCharacters &&
           withinLength(owner, maxOwnerCharacters) && withinLength(waitingOn, maxWaitingOnCharacters) &&
           (!dueDay || components(*dueDay));
}

std::optional<FollowUpDetails::Day> FollowUpDetails::components(std::string_view dueDay) {
    // The length test runs first, keeping the indexing and the slices below in range. "2025-3-07"
    // has nine characters and is refused.
    if (dueDay.size() != 10 || dueDay[4] != '-' || dueDay[7] != '-') {
        return std::nullopt;
    }
    const std::optional<int> year = digits(dueDay.substr(0, 4));
    const std::optional<int> month = digits(dueDay.substr(5, 2));
    const std::optional<int> day = digits(dueDay.substr(8, 2));
    if (!year || !month || !day || *year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    // A day that does not exist in its month (the 30th of February) is refused.
    if (!CivilTime{.year = *year, .month = *month, .day = *day}.isValid()) {
        return std::nullopt;
    }
    return Day{*year, *month, *day};
}

std::expected<FollowUpDetails, JSONError> FollowUpDetails::fromJSON(JSONElement element) {
    RecordReader reader(element);
    FollowUpDetails details;
    reader.required("id", details.id);
    reader.required("claimKey", details.claimKey);
    reader.required("modifiedAt", details.modifiedAt);
    reader.optional("owner", details.owner);
    reader.optional("dueDay", details.dueDay);
    reader.optional("waitingOn", details.waitingOn);
    reader.unknownFields(followUpDetailKeys(), details.unknownFields);
    return std::move(reader).finish(std::move(details));
}

void FollowUpDetails::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, followUpDetailKeys());
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "claimKey", claimKey);
    RecordCoding::encodeMember(writer, "modifiedAt", modifiedAt);
    RecordCoding::encodeMember(writer, "owner", owner);
    RecordCoding::encodeMember(writer, "dueDay", dueDay);
    RecordCoding::encodeMember(writer, "waitingOn", waitingOn);
    writer.endObject();
}

}  // namespace nolt
