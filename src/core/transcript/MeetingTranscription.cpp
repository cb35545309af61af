/*
 * Stores what transcribing a recording gave, either text with timed passages or the finding that
 * there was no speech. addTranscription and markNoSpeech both stop at a recording that isDone
 * reports, append their record, and end in finish, which lists the recording as done and updates
 * the transcript texts. clearNoSpeechResult undoes that listing, and so opens the way for a new
 * result.
 */
#include "core/transcript/MeetingTranscription.h"

#include "core/model/Meeting.h"
#include "core/model/TranscriptionResult.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>

namespace nolt::MeetingTranscription {

namespace {

bool isDone(const Meeting& meeting, const UUID& artifactID) {
    return std::find(meeting.transcribedArtifactIDs.begin(), meeting.transcribedArtifactIDs.end(), artifactID) !=
           meeting.transcribedArtifactIDs.end();
}

TranscriptionRecord recordFor(const AudioArtifact& artifact, const ModelChoice& choice, Timestamp at) {
    TranscriptionRecord record;
    record.audioArtifactID = artifact.id;
    record.source = artifact.source;
    record.segment = artifact.segment;
    record.recordedAt = artifact.recordedAt;
    record.choice = choice;
    record.processedAt = at;
    return record;
}

// Lists the artifact as done and renders the meeting's texts again; the record's own text is
// added to the person's edited transcript, when there is one.
void finish(Meeting& meeting, const AudioArtifact& artifact, const TranscriptionRecord& record) {
    meeting.transcribedArtifactIDs.push_back(artifact.id);
    meeting.generatedTranscript = TranscriptTimeline::render(meeting);
    if (!meeting.transcriptEdits) {
        return;
    }
    // Renders the new record alone, so the person's edits are extended and not replaced by the
    // generated transcript.
    const std::string added = TranscriptTimeline::render(meeting, std::span(&record, 1));
    if (added.empty()) {
        return;
    }
    std::string& edits = *meeting.transcriptEdits;
    // Edits "A" and added text "B" become "A", a blank line and "B"; empty edits become just "B",
    // without leading blank lines.
    edits = edits.empty() ? added : edits + "\n\n" + added;
}

}  // namespace

void addTranscription(Meeting& meeting, const TranscriptionResult& result, const AudioArtifact& artifact,
                      const ModelChoice& choice, const std::optional<TranscriptionLanguage>& language, Timestamp at,
                      bool noSpeech, const std::vector<std::string>& vocabulary) {
    if (isDone(meeting, artifact.id)) {
        return;
    }
    TranscriptionRecord record = recordFor(artifact, choice, at);
    record.text = result.text;
    if (noSpeech) {
        record.noSpeech = true;
    }
    if (!vocabulary.empty()) {
        record.vocabulary = vocabulary;
    }
    record.boostedTerms = result.boostedTerms;
    record.language = result.language ? result.language : language;
    meeting.transcriptionRecords.push_back(record);
    // One read of the random source for all of them: a long meeting has thousands.
    const std::vector<UUID> ids = UUID::random(result.timedSpans.size());
    for (std::size_t index = 0; index < result.timedSpans.size(); ++index) {
        // Times are kept as the result gives them. Code that needs meeting time converts them
        // through MeetingClock, as resolveMomentMarkers does.
        const TimedText& span = result.timedSpans[index];
        meeting.transcriptSegments.push_back(TranscriptSegment{.id = ids[index],
                                                               .audioArtifactID = artifact.id,
                                                               .source = artifact.source,
                                                               .startSeconds = span.startSeconds,
                                                               .endSeconds = span.endSeconds,
                                                               .text = span.text});
    }
    finish(meeting, artifact, record);
}

void markNoSpeech(Meeting& meeting, const AudioArtifact& artifact, const ModelChoice& choice,
                  const std::optional<TranscriptionLanguage>& language, Timestamp at) {
    if (isDone(meeting, artifact.id)) {
        return;
    }
    TranscriptionRecord record = recordFor(artifact, choice, at);
    record.noSpeech = true;
    record.language = language;
    meeting.transcriptionRecords.push_back(record);
    finish(meeting, artifact, record);
}

bool clearNoSpeechResult(Meeting& meeting, const UUID& audioArtifactID) {
    const auto isCleared = [&](const TranscriptionRecord& record) {
        return record.audioArtifactID == audioArtifactID && record.foundNoSpeech();
    };
    // Without this early return, a recording with an ordinary transcription would lose its place
    // in the done list below and could be transcribed into the meeting twice.
    if (std::none_of(meeting.transcriptionRecords.begin(), meeting.transcriptionRecords.end(), isCleared)) {
        return false;
    }
    std::erase_if(meeting.transcriptionRecords, isCleared);
    // Leaving the done list is what makes isDone false, so that addTranscription accepts the
    // recording again.
    std::erase(meeting.transcribedArtifactIDs, audioArtifactID);
    return true;
}

}  // namespace nolt::MeetingTranscription
