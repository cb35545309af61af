#include "handoff/HandoffConsent.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"

namespace nolt {

namespace {

[[nodiscard]] std::expected<HandoffConsent::Marker, JSONError> readMarker(JSONElement element) {
    auto object = element.object();
    if (!object) return std::unexpected(object.error());
    auto idText = object->required<std::string_view>("id");
    if (!idText) return std::unexpected(idText.error());
    const std::optional<UUID> id = UUID::parse(*idText);
    if (!id) return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .path = "id", .expected = "a UUID"});
    auto createdAt = object->required<double>("createdAt");
    if (!createdAt) return std::unexpected(createdAt.error());
    auto seconds = object->optional<double>("meetingSeconds");
    if (!seconds) return std::unexpected(seconds.error());
    auto label = object->optional<std::string_view>("label");
    if (!label) return std::unexpected(label.error());
    HandoffConsent::Marker marker{.id = *id, .createdAt = Timestamp(*createdAt), .meetingSeconds = *seconds};
    if (*label) marker.label = std::string(**label);
    return marker;
}

}  // namespace

std::expected<std::string, JSONError> HandoffConsent::encoded() const {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginObject();
    writer.key("markers");
    writer.beginArray();
    for (const Marker& marker : markers) {
        writer.beginObject();
        writer.key("createdAt");
        writer.number(marker.createdAt.secondsSinceReferenceDate());
        writer.key("id");
        writer.string(marker.id.text());
        if (marker.label) {
            writer.key("label");
            writer.string(*marker.label);
        }
        if (marker.meetingSeconds) {
            writer.key("meetingSeconds");
            writer.number(*marker.meetingSeconds);
        }
        writer.endObject();
    }
    writer.endArray();
    if (note) {
        writer.key("note");
        writer.string(*note);
    }
    writer.key("status");
    writer.string(status);
    if (statusChangedAt) {
        writer.key("statusChangedAt");
        writer.number(statusChangedAt->secondsSinceReferenceDate());
    }
    writer.endObject();
    return std::move(writer).finish();
}

std::expected<HandoffConsent, JSONError> HandoffConsent::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return std::unexpected(document.error());
    auto object = document->root().object();
    if (!object) return std::unexpected(object.error());
    auto status = object->optional<std::string_view>("status");
    if (!status) return std::unexpected(status.error());
    auto changedAt = object->optional<double>("statusChangedAt");
    if (!changedAt) return std::unexpected(changedAt.error());
    auto note = object->optional<std::string_view>("note");
    if (!note) return std::unexpected(note.error());
    auto list = object->optional<JSONArray>("markers");
    if (!list) return std::unexpected(list.error());
    HandoffConsent consent{.status = std::string(status->value_or(notRecorded))};
    if (*changedAt) consent.statusChangedAt = Timestamp(**changedAt);
    if (*note) consent.note = std::string(**note);
    if (*list) {
        std::size_t index = 0;
        for (const JSONElement element : **list) {
            auto marker = readMarker(element);
            if (!marker) return std::unexpected(std::move(marker.error()).within(index).within("markers"));
            consent.markers.push_back(*std::move(marker));
            ++index;
        }
    }
    return consent;
}

}  // namespace nolt
