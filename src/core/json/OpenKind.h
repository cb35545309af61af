// A kind stored as its text and open to texts this version does not name (the track of a
// recording, where an answer source came from, a calendar source): any text is a valid
// value, kept exactly (no trimming, no case folding) and written back unchanged. Values are
// equal, ordered and hashed by their text.
//
// Use through CRTP, naming the known values on the derived type:
//     struct Source : OpenKind<Source> { using OpenKind::OpenKind; static const Source system; };
// As JSON a kind is a bare string; any string reads, anything else is a typeMismatch.
// A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <compare>
#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace nolt {

template <class Self>
struct OpenKind {
    std::string rawValue;

    OpenKind() = default;
    explicit OpenKind(std::string text) : rawValue(std::move(text)) {}

    [[nodiscard]] static std::expected<Self, JSONError> fromJSON(JSONElement element) {
        std::expected<std::string_view, JSONError> text = element.string();
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return Self(std::string(*text));
    }
    void toJSON(JSONWriter& writer) const { writer.string(rawValue); }

    friend bool operator==(const Self& a, const Self& b) { return a.rawValue == b.rawValue; }
    friend std::strong_ordering operator<=>(const Self& a, const Self& b) { return a.rawValue <=> b.rawValue; }
};

// Hashes any OpenKind by its text, for unordered containers keyed by a kind.
struct OpenKindHash {
    template <class Self>
    std::size_t operator()(const OpenKind<Self>& kind) const noexcept {
        return std::hash<std::string_view>{}(kind.rawValue);
    }
};

}  // namespace nolt
