/*
 * Reads meeting documents in two ways that must agree. fromJSON decodes a parsed element with the
 * legacy services, while piecewise walks the raw text, decodes the segments in batches and sends
 * the other members through the same fromJSON as a smaller object. The segments are joined to the
 * meeting at the end.
 */
#include "core/storage/MeetingReading.h"

#include "core/json/JSONEscaping.h"
#include "core/json/JSONObjectPieces.h"
#include "core/json/RecordCoding.h"
#include "core/json/SchemaVersion.h"
#include "core/model/Meeting.h"
#include "core/notes/EvidenceReview.h"
#include "core/storage/DocumentCoding.h"
#include "core/transcript/TranscriptTimeline.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nolt::MeetingReading {

namespace {

// The version a "schemaVersion" member's text states when it is a plain whole number.
std::optional<std::int64_t> statedVersion(std::string_view text) {
    // from_chars stops at the first character it cannot use, so the end pointer has to reach the
    // end of the text: 2 is accepted, while 2.0, 2e0 and a quoted "2" give nothing, as does a
    // number beyond 64 bits.
    std::int64_t version = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), version);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return version;
}

// A member of the document but its segments: its key, and its value's text in the document's.
struct Member {
    std::string key;
    // Points into the walked text, so it must be copied before that text is released.
    std::string_view value;
};

// The members as one object's text.
std::string objectOf(const std::vector<Member>& members) {
    // An estimate, not a limit. A member "id" with a 38-byte value counts 2 + 8 + 38 = 48 bytes
    // where 44 are written; the spare bytes leave some room for escapes.
    std::size_t bytes = 2 + JSONDocument::kSpareRoom;
    for (const Member& member : members) {
        bytes += member.key.size() + 8 + member.value.size();
    }
    std::string text;
    text.reserve(bytes);
    text.push_back('{');
    for (const Member& member : members) {
        if (text.size() > 1) {
            text.push_back(',');
        }
        // Keys come from a text whose UTF-8 was checked, so they always escape.
        JSONEscaping::appendString(text, member.key, false);
        text.push_back(':');
        text.append(member.value);
    }
    text.push_back('}');
    return text;
}

}  // namespace

MeetingLegacyServices legacyServices() {
    MeetingLegacyServices services;
    services.renderTranscript = [](const Meeting& meeting, const std::vector<TranscriptionRecord>& records) {
        return TranscriptTimeline::render(meeting, records);
    };
    services.evidenceClaims = EvidenceReview::claims;
    return services;
}

[[nodiscard]] std::expected<Meeting, JSONError> fromJSON(JSONElement element) {
    return Meeting::fromJSON(element, MeetingDecoding{.legacy = legacyServices()});
}

std::optional<TakenRecord<Meeting>> piecewise(std::string& text, std::size_t segmentsAPiece) {
    std::vector<Member> members;
    std::optional<std::int64_t> version;
    // Kept apart from version, because a first "schemaVersion" that is no whole number must still
    // shut out a later one.
    bool versionSeen = false;
    RecordCoding::LossyArray<TranscriptSegment> segments;
    const bool walked = JSONObjectPieces::walk(text, Meeting::segmentsKey, segmentsAPiece,
                                               {.member =
                                                    [&](std::string_view key, std::string_view value) {
                                                        // As every lookup, the first of repeated keys.
                                                        if (key == "schemaVersion" && !versionSeen) {
                                                            versionSeen = true;
                                                            version = statedVersion(value);
                                                        }
                                                        // Repeated keys are all kept in their order, so
                                                        // parsing the rest meets them as parsing the whole
                                                        // would.
                                                        members.push_back({.key = std::string(key), .value = value});
                                                        return true;
                                                    },
                                                .listSize = [&](std::size_t size) { segments.records.reserve(size); },
                                                .piece =
                                                    [&](JSONArray elements) {
                                                        RecordCoding::appendLossyElements(elements, segments);
                                                        return true;
                                                    }});
    // The last point where the caller can still get its text back. A missing or unreadable version
    // also ends here, as only a stated current or newer one may go on.
    if (!walked || !version || *version < SchemaVersion::current) {
        return std::nullopt;
    }
    // The order matters: objectOf copies the values, the views are dropped, then the text goes.
    // Swapping with an empty string gives up the buffer, which clear() need not do.
    std::string rest = objectOf(members);
    members.clear();
    std::string().swap(text);

    const std::expected<JSONDocument, JSONError> document = JSONDocument::parseTaking(std::move(rest));
    // The text is gone by now, so a failure is an empty record; nullopt would ask the caller to
    // read that text whole.
    if (!document) {
        return TakenRecord<Meeting>{};
    }
    std::expected<Meeting, JSONError> meeting = fromJSON(document->root());
    if (!meeting) {
        return TakenRecord<Meeting>{.newerVersion = DocumentCoding::isNewerVersion(*document)};
    }
    meeting->transcriptSegments = std::move(segments.records);
    // Elements that did not decode are kept under the segments key, replacing whatever the rest's
    // reading put there.
    if (!segments.unreadable.empty()) {
        meeting->unreadableRecords.insert_or_assign(std::string(Meeting::segmentsKey), std::move(segments.unreadable));
    }
    return TakenRecord<Meeting>{.record = std::move(*meeting)};
}

}  // namespace nolt::MeetingReading
