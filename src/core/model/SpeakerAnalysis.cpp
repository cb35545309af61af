/*
 * Reads and writes a stored diarization and supplies its identifier when the JSON has none. The
 * required members are read first, because the fallback identifier is computed from three of them.
 * Writing then stores that identifier, so a later read takes it from "id".
 */
#include "core/model/SpeakerAnalysis.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/NumberText.h"

#include <optional>

namespace nolt {

using RecordCoding::encodeMember;

UUID SpeakerAnalysis::derivedID(const UUID& audioArtifactID, std::string_view engine, Timestamp analyzedAt) {
    std::string key = "speakerAnalysis|";
    key += audioArtifactID.text();
    key += '|';
    key += engine;
    key += '|';
    key += NumberText::shortestWithFraction(analyzedAt.secondsSinceReferenceDate());
    return UUID::derived(key);
}

std::expected<SpeakerAnalysis, JSONError> SpeakerAnalysis::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // The explicit empty UUID replaces the member's default, which would draw a random identifier
    // that line of reading never uses.
    SpeakerAnalysis analysis{.id = UUID()};
    reader.required("audioArtifactID", analysis.audioArtifactID);
    reader.required("engine", analysis.engine);
    reader.required("analyzedAt", analysis.analyzedAt);
    reader.required("turns", analysis.turns);
    std::optional<UUID> id;
    reader.optional("id", id);
    // Leaves before the derivation, since after a failure the recording, engine or time may not
    // hold what was stored.
    if (reader.failed()) {
        return std::move(reader).finish(std::move(analysis));
    }
    analysis.id = id ? *id : derivedID(analysis.audioArtifactID, analysis.engine, analysis.analyzedAt);
    return analysis;
}

void SpeakerAnalysis::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "audioArtifactID", audioArtifactID);
    encodeMember(writer, "engine", engine);
    encodeMember(writer, "analyzedAt", analyzedAt);
    encodeMember(writer, "turns", turns);
    writer.endObject();
}

}  // namespace nolt
