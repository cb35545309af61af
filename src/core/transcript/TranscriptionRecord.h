// The transcription of one recording of a meeting, kept in the meeting's
// `transcriptionRecords` list.
//
// A stand-in until the transcript model gives it its real form in place, with the same
// fromJSON, toJSON and equality. It exposes the fields the meeting's own rules read, and keeps
// every other member verbatim, so that a read and a write lose nothing:
// - `source`: the AudioArtifact::Source text of the transcribed recording (required);
// - `text`: the transcription's full text, possibly empty (required);
// - `noSpeech`: present and true when transcribing found no speech (a present value that is
//   not a truth value makes the record unreadable);
// - `language`: the transcription's language; a value that is not a language is kept verbatim
//   and the field is absent.
// Changing a field changes what is written. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/model/AudioArtifact.h"
#include "core/model/TranscriptionLanguage.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct TranscriptionRecord {
    AudioArtifact::Source source;
    std::string text;
    std::optional<bool> noSpeech;
    std::optional<TranscriptionLanguage> language;
    // The members this stand-in does not read, as read.
    UnknownFields verbatimMembers;

    bool foundNoSpeech() const { return noSpeech.value_or(false); }

    static std::expected<TranscriptionRecord, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const TranscriptionRecord&) const = default;
};

}  // namespace nolt
