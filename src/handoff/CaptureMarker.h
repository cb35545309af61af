// A moment the person marked while recording, and "markers.json", the JSON array of a capture's
// markers (pretty, keys sorted). Every key is required; no value is range-checked here. Keys
// the record does not know are dropped. Plain values: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CaptureMarker {
    enum class Source { watch, iphone };

    double at = 0;  // seconds after the capture's start
    std::string label;
    Source source = Source::iphone;

    static std::optional<Source> sourceFrom(std::string_view text);
    static std::string_view text(Source source);

    // One element of the array.
    [[nodiscard]] static std::expected<CaptureMarker, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    [[nodiscard]] static std::expected<std::string, JSONError> encode(std::span<const CaptureMarker> markers);
    [[nodiscard]] static std::expected<std::vector<CaptureMarker>, JSONError> decode(std::string_view bytes);

    bool operator==(const CaptureMarker&) const = default;
};

}  // namespace nolt
