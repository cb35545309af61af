#include "handoff/CaptureMarker.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"

namespace nolt {

std::optional<CaptureMarker::Source> CaptureMarker::sourceFrom(std::string_view text) {
    if (text == "watch") return Source::watch;
    if (text == "iphone") return Source::iphone;
    return std::nullopt;
}

std::string_view CaptureMarker::text(Source source) { return source == Source::watch ? "watch" : "iphone"; }

std::expected<std::string, JSONError> CaptureMarker::encode(std::span<const CaptureMarker> markers) {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginArray();
    for (const CaptureMarker& marker : markers) {
        writer.beginObject();
        writer.key("at");
        writer.number(marker.at);
        writer.key("label");
        writer.string(marker.label);
        writer.key("source");
        writer.string(text(marker.source));
        writer.endObject();
    }
    writer.endArray();
    return std::move(writer).finish();
}

std::expected<std::vector<CaptureMarker>, JSONError> CaptureMarker::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return std::unexpected(document.error());
    auto list = document->root().array();
    if (!list) return std::unexpected(list.error());
    std::vector<CaptureMarker> markers;
    std::size_t index = 0;
    for (const JSONElement element : *list) {
        auto marker = [&]() -> std::expected<CaptureMarker, JSONError> {
            auto object = element.object();
            if (!object) return std::unexpected(object.error());
            auto at = object->required<double>("at");
            if (!at) return std::unexpected(at.error());
            auto label = object->required<std::string_view>("label");
            if (!label) return std::unexpected(label.error());
            auto sourceText = object->required<std::string_view>("source");
            if (!sourceText) return std::unexpected(sourceText.error());
            const std::optional<Source> source = sourceFrom(*sourceText);
            if (!source) {
                return std::unexpected(
                    JSONError{.code = JSONError::Code::typeMismatch, .path = "source", .expected = "\"watch\" or \"iphone\""});
            }
            return CaptureMarker{*at, std::string(*label), *source};
        }();
        if (!marker) return std::unexpected(std::move(marker.error()).within(index));
        markers.push_back(*std::move(marker));
        ++index;
    }
    return markers;
}

}  // namespace nolt
