// Storing the transcription of a saved recording in its meeting: the record, the timed
// passages, the list of recordings that are done, and the merged transcript texts; marking a
// recording in which no speech was found; and clearing such a result so that the recording
// can be transcribed again. The first stored result of a recording wins until it is cleared.
//
// Plain edits of a meeting value held by the caller; they save nothing and cannot fail.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

class Meeting;
struct AudioArtifact;
struct TranscriptionResult;
class ModelChoice;
class TranscriptionLanguage;

namespace MeetingTranscription {

// Appends the record of `result` for `artifact` (the result's language, when it has one, in
// place of `language`), one passage per timed span in the order given, and the artifact to the
// done list; renders the generated transcript again and adds the new record's text to the
// person's edited transcript when there is one. Changes nothing when the artifact is done.
void addTranscription(Meeting& meeting, const TranscriptionResult& result, const AudioArtifact& artifact,
                      const ModelChoice& choice, const std::optional<TranscriptionLanguage>& language, Timestamp at,
                      bool noSpeech = false, const std::vector<std::string>& vocabulary = {});

// Appends a record without text that says no speech was found, made at `at`, and lists the
// artifact as done. Changes nothing when the artifact is done.
void markNoSpeech(Meeting& meeting, const AudioArtifact& artifact, const ModelChoice& choice,
                  const std::optional<TranscriptionLanguage>& language, Timestamp at);

// Removes the no-speech records of the recording and every mention of it in the done list;
// true when there was such a record. Passages and transcript texts stay.
bool clearNoSpeechResult(Meeting& meeting, const UUID& audioArtifactID);

}  // namespace MeetingTranscription
}  // namespace nolt
