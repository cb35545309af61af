// The transcription of one saved recording of a meeting: which recording (its identifier, track
// and segment number, when it started), the whole text the engine returned, which provider
// and model did it, in which language, when the result was stored, whether no speech was found,
// the vocabulary sent and the terms the engine boosted. A meeting holds at most one per
// recording in the ordinary course (MeetingTranscription), in Meeting::transcriptionRecords.
//
// Stored as an object with "id", "audioArtifactID", "source", "segment", "recordedAt"?, "text",
// "choice", "processedAt", "noSpeech"?, "vocabulary"?, "boostedTerms"?, "language"? in this
// order (marked keys only when present); other keys are dropped. Reading requires
// "audioArtifactID", "source", "segment", "text" and "choice"; a value of the wrong kind in any
// key but "language" fails the record, and a "language" that cannot be read is dropped. A
// missing "processedAt" reads as the time of reading. A missing "id" is derived from the
// recording, the stored time and the no-speech flag, so that it is the same at every read; when
// the time is missing too, from the recording and the flag alone.
//
// A plain value: any thread.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AudioArtifact.h"
#include "core/model/ModelChoice.h"
#include "core/model/TranscriptionLanguage.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct TranscriptionRecord {
    UUID id = UUID::random();
    UUID audioArtifactID;
    AudioArtifact::Source source;
    std::int64_t segment = 0;
    std::optional<Timestamp> recordedAt;
    // The whole text as the engine returned it; empty for a no-speech record.
    std::string text;
    ModelChoice choice;
    Timestamp processedAt;
    // True when the transcription found no speech; the meeting's operations never store false.
    std::optional<bool> noSpeech;
    std::optional<std::vector<std::string>> vocabulary;
    std::optional<std::vector<std::string>> boostedTerms;
    std::optional<TranscriptionLanguage> language;

    bool foundNoSpeech() const { return noSpeech.value_or(false); }

    // The identifier of a record stored without one.
    static UUID derivedID(const UUID& audioArtifactID, std::optional<Timestamp> processedAt, bool noSpeech);

    // Reads with `clock` giving the time of a record stored without "processedAt".
    [[nodiscard]] static std::expected<TranscriptionRecord, JSONError> fromJSON(JSONElement element,
                                                                                const Clock& clock);
    // The same with the system's clock.
    [[nodiscard]] static std::expected<TranscriptionRecord, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const TranscriptionRecord&) const = default;
};

}  // namespace nolt
