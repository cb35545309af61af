/*
 * Creates evidence links between a claim key and a segment, and reads and writes their JSON. A
 * link stored without an id gets one derived from its claim key, segment and confirmation time, so
 * reading fills in the time first and the id after it.
 */
#include "core/model/EvidenceLink.h"

#include "core/base/SystemClock.h"
#include "core/json/RecordReader.h"

#include <array>
#include <charconv>

namespace nolt {

namespace {

// The shortest text that reads back to the same double, a whole number with ".0".
std::string shortestDecimal(double value) {
    // Fixed notation spells out every digit without an exponent. The largest double has 309 digits
    // before the point and the smallest ones need somewhat over 320 characters, so 400 are enough.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    // A whole number comes out without a point, so 12 becomes "12.0" while 12.5 stays as it is.
    // Changing this format would change the derived ids.
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

EvidenceLink EvidenceLink::make(std::string claimKey, UUID segmentID, Timestamp confirmedAt,
                                std::optional<std::string> claimText, std::optional<std::string> claimKind) {
    // The values are matched to the members by position. The last two are empty, so a new link is
    // neither orphaned nor marked as confirmed by the assistant.
    return EvidenceLink{UUID::random(),       std::move(claimKey),  segmentID,    confirmedAt,
                        std::move(claimText), std::move(claimKind), std::nullopt, std::nullopt};
}

// Joins the parts with "|" in a fixed order; the same three values give the same id on each call.
UUID EvidenceLink::derivedID(std::string_view claimKey, const UUID& segmentID, Timestamp confirmedAt) {
    return UUID::derived("evidenceLink|" + std::string(claimKey) + "|" + segmentID.text() + "|" +
                         shortestDecimal(confirmedAt.secondsSinceReferenceDate()));
}

std::expected<EvidenceLink, JSONError> EvidenceLink::fromJSON(JSONElement element) {
    // The current time stands in for a missing "confirmedAt"; callers that need a repeatable
    // result pass their own time to the other overload.
    return fromJSON(element, SystemClock().now());
}

std::expected<EvidenceLink, JSONError> EvidenceLink::fromJSON(JSONElement element, Timestamp readAt) {
    RecordReader reader(element);
    EvidenceLink link;
    std::optional<Timestamp> confirmedAt;
    std::optional<UUID> id;
    reader.required("claimKey", link.claimKey);
    reader.required("segmentID", link.segmentID);
    reader.optional("confirmedAt", confirmedAt);
    reader.optional("claimText", link.claimText);
    reader.optional("claimKind", link.claimKind);
    reader.optional("orphanedAt", link.orphanedAt);
    reader.optional("id", id);
    reader.optional("confirmedByAssistant", link.confirmedByAssistant);
    // Has to be settled before the id, which is derived from it. When both "confirmedAt" and "id"
    // are absent, the id depends on readAt, so two reads agree only if given the same time.
    link.confirmedAt = confirmedAt.value_or(readAt);
    link.id = id.value_or(derivedID(link.claimKey, link.segmentID, link.confirmedAt));
    return std::move(reader).finish(std::move(link));
}

void EvidenceLink::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "claimKey", claimKey);
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "confirmedAt", confirmedAt);
    RecordCoding::encodeMember(writer, "claimText", claimText);
    RecordCoding::encodeMember(writer, "claimKind", claimKind);
    RecordCoding::encodeMember(writer, "orphanedAt", orphanedAt);
    RecordCoding::encodeMember(writer, "confirmedByAssistant", confirmedByAssistant);
    writer.endObject();
}

}  // namespace nolt
