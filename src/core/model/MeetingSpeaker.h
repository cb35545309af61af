// A stored speaker of one meeting, kept in the meeting's `speakers` list: an identity that
// passages and people profiles point to, the name a person gave it, and the voice keys
// (SpeakerVoice.h) it claims, in the order they were added.
//
// "id" is required; a "name" or "voices" of the wrong type reads as none, without failing.
// The name is read as stored and written cleaned (SpeakerRoster::cleaned), only when that
// leaves a name; "voices" is always written. Keys it does not know are dropped.
// A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct MeetingSpeaker {
    UUID id;
    std::optional<std::string> name;
    // Voice keys, compared as exact text.
    std::vector<std::string> voices;

    static std::expected<MeetingSpeaker, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingSpeaker&) const = default;
};

}  // namespace nolt
