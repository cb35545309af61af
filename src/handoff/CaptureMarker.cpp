/*
 * Converts capture markers between values and JSON, in both directions. encode() writes an array
 * by calling toJSON() for each marker, and decode() parses the bytes and reads the root as a list
 * of markers. The source travels as text, with sourceFrom() and text() as each other's inverse, so
 * a new source has to be added to both.
 */
#include "handoff/CaptureMarker.h"

#include "core/json/JSONCodec.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"

namespace nolt {

// The match is exact: "Watch" or an empty text gives nullopt.
std::optional<CaptureMarker::Source> CaptureMarker::sourceFrom(std::string_view text) {
    if (text == "watch") return Source::watch;
    if (text == "iphone") return Source::iphone;
    return std::nullopt;
}

std::string_view CaptureMarker::text(Source source) { return source == Source::watch ? "watch" : "iphone"; }

std::expected<CaptureMarker, JSONError> CaptureMarker::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CaptureMarker marker;
    std::string sourceText;
    reader.required("at", marker.at);
    reader.required("label", marker.label);
    reader.required("source", sourceText);
    // After an earlier failure the text is empty and this one is not kept.
    if (const std::optional<Source> source = sourceFrom(sourceText)) {
        marker.source = *source;
    } else {
        reader.fail(
            JSONError{.code = JSONError::Code::typeMismatch, .path = "source", .expected = "\"watch\" or \"iphone\""});
    }
    return std::move(reader).finish(std::move(marker));
}

// The keys are written in alphabetical order, matching the sorted style encode() asks for. Nothing
// is returned here; a writer failure surfaces in finish().
void CaptureMarker::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("at");
    writer.number(at);
    writer.key("label");
    writer.string(label);
    writer.key("source");
    writer.string(text(source));
    writer.endObject();
}

// An empty span gives an empty array, not an empty text.
std::expected<std::string, JSONError> CaptureMarker::encode(std::span<const CaptureMarker> markers) {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginArray();
    for (const CaptureMarker& marker : markers) marker.toJSON(writer);
    writer.endArray();
    return std::move(writer).finish();
}

std::expected<std::vector<CaptureMarker>, JSONError> CaptureMarker::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return std::unexpected(document.error());
    // The root element belongs to `document`, which must stay alive during the read.
    return JSONCodec<std::vector<CaptureMarker>>::read(document->root());
}

}  // namespace nolt
