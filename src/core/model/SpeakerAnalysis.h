// The stored speaker diarization of one saved recording, kept in the meeting's
// `speakerAnalyses` list: which voice spoke when, as the engine named `engine` found it. Data
// only: nothing is derived, sorted or checked here; the roster computes from the turns.
//
// A new analysis gets a random `id`. One stored without "id" (or with null) reads with the
// identifier derived from its recording, engine and time (derivedID), the same on every read.
// "audioArtifactID", "engine", "analyzedAt" and "turns" are required, every turn must read,
// and a present "id" that is not a UUID makes the whole analysis unreadable (the meeting then
// keeps its JSON). All five keys are always written; keys it does not know are dropped.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/SpeakerTurn.h"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct SpeakerAnalysis {
    UUID id = UUID::random();
    // The analysed recording (AudioArtifact::id).
    UUID audioArtifactID;
    // The engine's stored name ("nemotron3", "offlineVBx", ...); any text is kept.
    std::string engine;
    Timestamp analyzedAt;
    // In the order the engine gave them.
    std::vector<SpeakerTurn> turns;

    // The identifier of a stored analysis written without one: UUID::derived of
    // "speakerAnalysis|" + recording UUID + "|" + engine + "|" + analyzedAt as its shortest
    // decimal with at least one fraction digit ("12.0", "12.25").
    static UUID derivedID(const UUID& audioArtifactID, std::string_view engine, Timestamp analyzedAt);

    [[nodiscard]] static std::expected<SpeakerAnalysis, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SpeakerAnalysis&) const = default;
};

}  // namespace nolt
