// A stored speaker of one meeting, kept in the meeting's `speakers` list: an identity that
// passages and people profiles point to, the name a person gave it, and the voice keys
// (SpeakerVoice.h) it claims, in the order they were added.
//
// "id" is required; a "name" or "voices" of the wrong type reads as none, without failing.
// The name is read as stored and written cleaned, only when that
// leaves a name; "voices" is always written. Keys it does not know are dropped.
// A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct MeetingSpeaker {
    UUID id;
    std::optional<std::string> name;
    // Voice keys, compared as exact text.
    std::vector<std::string> voices;

    // Names and labels are cut to this many user-perceived characters.
    static constexpr std::size_t maximumNameCharacters = 80;
    // A name or label as every speaker rule reads it: trimmed of white space and line breaks,
    // none when nothing is left, cut to its first 80 user-perceived characters.
    static std::optional<std::string> cleaned(std::optional<std::string_view> text);

    [[nodiscard]] static std::expected<MeetingSpeaker, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingSpeaker&) const = default;
};

}  // namespace nolt
