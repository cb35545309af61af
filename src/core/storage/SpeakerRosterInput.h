// What a meeting's speaker roster is built from: its passages in meeting order, its recording
// tracks, its diarization turns, its named speakers, the person's manual speaker choices, the
// user's name and whether the microphone recorded the whole room. LibraryMeeting gathers these
// (speakerRosterInput); the speakers model turns them into speakers and one attribution per
// passage. The named speakers and the choices are read here from the meeting document by
// their own rules, since the projection carries them as stored.
// Plain values: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/speakers/SpeakerRoster.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct SpeakerRosterInput {
    // The roster's own input values: passages, tracks and diarization turns need no reading
    // rules of their own.
    using Passage = SpeakerRoster::Passage;
    using Track = SpeakerRoster::Track;
    using Turn = SpeakerRoster::Turn;
    using Analysis = SpeakerRoster::Analysis;

    // A named speaker of the meeting ("speakers"): a readable "id" is required; a "name" of
    // another type reads as none; "voices" (the roster keys the person holds) reads as empty
    // unless it is a list of texts only.
    struct Person {
        UUID id;
        std::optional<std::string> name;
        std::vector<std::string> voices;

        [[nodiscard]] static std::expected<Person, JSONError> fromJSON(JSONElement element);
        bool operator==(const Person&) const = default;
    };

    // A manual speaker choice for one passage ("speakerAssignments"): "segmentID" and
    // "speakerID" are required; an "assignedAt" of another type than a date refuses it.
    struct Assignment {
        UUID segmentID;
        UUID speakerID;
        std::optional<Timestamp> assignedAt;

        [[nodiscard]] static std::expected<Assignment, JSONError> fromJSON(JSONElement element);
        bool operator==(const Assignment&) const = default;
    };

    std::vector<Passage> passages;
    std::vector<Track> tracks;
    std::vector<Analysis> analyses;
    std::vector<Person> people;
    std::vector<Assignment> assignments;
    std::optional<std::string> yourName;
    bool microphoneIsMixed = false;

    bool operator==(const SpeakerRosterInput&) const = default;
};

}  // namespace nolt
