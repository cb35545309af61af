/*
 * Follows a transcription result into a meeting. Adding a result stores a record, turns its timed
 * spans into passages, lists the recording as transcribed and renders the transcript, and it
 * extends the person's edited text if there is one. A recording without speech gets a record of
 * its own kind, which can be cleared. A recording holds one result at a time, so a later one is
 * ignored until a no-speech result has been cleared.
 */
#include "core/transcript/MeetingTranscription.h"

#include "TranscriptTestSupport.h"
#include "core/model/TranscriptionResult.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace MeetingTranscription;
using test::kMeetingStart;
using test::recording;

const ModelChoice kChoice(AIProvider::groq, "whisper-large-v3");
const Timestamp kTranscribedAt = kMeetingStart + 4000;

// Only the start time is set. The recordings are passed to each call and need not be listed in the
// meeting first.
Meeting emptyMeeting() {
    Meeting meeting;
    meeting.startedAt = kMeetingStart;
    return meeting;
}

// Without spans the result has text but no passage times, which takes a different path when the
// transcript is rendered.
TranscriptionResult result(std::string text, std::vector<TimedText> spans = {}) {
    return TranscriptionResult{.text = std::move(text), .timedSpans = std::move(spans)};
}

TEST(MeetingTranscription, AddsTheRecordPassagesAndRenderedText) {
    Meeting meeting = emptyMeeting();
    // Second argument is the segment number, third the seconds between the start of the meeting
    // and the start of the recording.
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone, 1, 5.0);
    // The middle span ends before it starts and has no text. It must still become a passage,
    // although the rendered transcript leaves it out.
    TranscriptionResult heard = result(" Hello there. Bye ", {{0, 2, " Hello there."}, {3, 2, ""}, {4, 5, "Bye"}});
    heard.boostedTerms = std::vector<std::string>{"Nolt"};
    // The vocabulary offered and the terms the result reports as boosted are recorded separately:
    // "ACME" is in the first list only. The result names no language, so the record takes the one
    // passed here.
    addTranscription(meeting, heard, mic, kChoice, TranscriptionLanguage::code("en"), kTranscribedAt, false,
                     {"Nolt", "ACME"});

    ASSERT_EQ(meeting.transcriptionRecords.size(), 1u);
    const TranscriptionRecord& record = meeting.transcriptionRecords[0];
    EXPECT_EQ(record.audioArtifactID, mic.id);
    EXPECT_EQ(record.source, mic.source);
    EXPECT_EQ(record.segment, 1);
    EXPECT_EQ(record.recordedAt, mic.recordedAt);
    EXPECT_EQ(record.text, " Hello there. Bye ");  // as returned
    EXPECT_EQ(record.choice, kChoice);
    EXPECT_EQ(record.processedAt, kTranscribedAt);
    EXPECT_EQ(record.noSpeech, std::nullopt);
    EXPECT_EQ(record.vocabulary, (std::vector<std::string>{"Nolt", "ACME"}));
    EXPECT_EQ(record.boostedTerms, heard.boostedTerms);
    EXPECT_EQ(record.language, TranscriptionLanguage::code("en"));

    // Every span becomes a passage, unfiltered and untrimmed, in order.
    ASSERT_EQ(meeting.transcriptSegments.size(), 3u);
    EXPECT_EQ(meeting.transcriptSegments[1].startSeconds, 3);
    EXPECT_EQ(meeting.transcriptSegments[1].endSeconds, 2);
    EXPECT_EQ(meeting.transcriptSegments[0].text, " Hello there.");
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        EXPECT_EQ(segment.audioArtifactID, mic.id);
        EXPECT_EQ(segment.source, mic.source);
    }
    // Each passage gets its own identifier, though all three come from one recording.
    EXPECT_NE(meeting.transcriptSegments[0].id, meeting.transcriptSegments[2].id);
    EXPECT_EQ(meeting.transcribedArtifactIDs, (std::vector<UUID>{mic.id}));
    // Times are on the meeting clock: the recording starts at 5 s, so its spans at 0 and 4 show as
    // 00:05 and 00:09. Texts are trimmed here, not in the stored passages.
    EXPECT_EQ(meeting.generatedTranscript, "[00:05 Mic] Hello there.\n[00:09 Mic] Bye");
    // Adding a transcription does not start an edited transcript by itself.
    EXPECT_EQ(meeting.transcriptEdits, std::nullopt);
    // With noSpeech false and no vocabulary nothing of the kind is stored.
    Meeting plain = emptyMeeting();
    addTranscription(plain, result("x"), mic, kChoice, std::nullopt, kTranscribedAt);
    // The keys must be missing from the JSON altogether, not written as false or as an empty list.
    EXPECT_EQ(test::toJSONText(plain.transcriptionRecords[0]).find("noSpeech"), std::string::npos);
    EXPECT_EQ(test::toJSONText(plain.transcriptionRecords[0]).find("vocabulary"), std::string::npos);
}

TEST(MeetingTranscription, KeepsTheFirstResultOfARecording) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    Meeting meeting = emptyMeeting();
    addTranscription(meeting, result("first", {{0, 1, "first"}}), mic, kChoice, std::nullopt, kTranscribedAt);
    const Meeting before = meeting;
    // The same recording again: the second result is dropped whole, both its record and its
    // passages.
    addTranscription(meeting, result("second", {{0, 1, "second"}}), mic, kChoice, std::nullopt, kTranscribedAt);
    EXPECT_EQ(meeting.transcriptionRecords, before.transcriptionRecords);
    EXPECT_EQ(meeting.transcriptSegments, before.transcriptSegments);
    // A no-speech result cannot replace a spoken one either.
    markNoSpeech(meeting, mic, kChoice, std::nullopt, kTranscribedAt);
    EXPECT_EQ(meeting.transcriptionRecords, before.transcriptionRecords);

    // The other way round, a no-speech result also holds its place, and a late text is ignored
    // until it is cleared.
    Meeting silent = emptyMeeting();
    markNoSpeech(silent, mic, kChoice, TranscriptionLanguage::code("fr"), kTranscribedAt);
    const auto records = silent.transcriptionRecords;
    addTranscription(silent, result("late"), mic, kChoice, std::nullopt, kTranscribedAt);
    EXPECT_EQ(silent.transcriptionRecords, records);
    EXPECT_TRUE(silent.transcriptSegments.empty());
}

TEST(MeetingTranscription, TakesTheLanguageOfTheResultFirst) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    Meeting meeting = emptyMeeting();
    TranscriptionResult detected = result("hola");
    detected.language = TranscriptionLanguage::code("es");
    // The result says Spanish and the caller English; the result wins. The second record has
    // neither, so its language stays unset rather than taking a default.
    addTranscription(meeting, detected, mic, kChoice, TranscriptionLanguage::code("en"), kTranscribedAt);
    const AudioArtifact other = recording(AudioArtifact::Source::system);
    addTranscription(meeting, result("hi"), other, kChoice, std::nullopt, kTranscribedAt);
    EXPECT_EQ(meeting.transcriptionRecords[0].language, TranscriptionLanguage::code("es"));
    EXPECT_EQ(meeting.transcriptionRecords[1].language, std::nullopt);
}

TEST(MeetingTranscription, AddsTheNewTextToThePersonsEditedTranscript) {
    struct Case {
        std::optional<std::string> edits;
        std::optional<std::string> expected;
    };
    // No edits and empty edits differ. Without edits nothing is created, while an empty string is
    // an edited transcript and receives the new text with no blank line in front. Existing text is
    // kept and followed by a blank line.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {"", "[00:00 System audio \u00B7 passage times unavailable] Whole text."},
        {"My notes", "My notes\n\n[00:00 System audio \u00B7 passage times unavailable] Whole text."},
    };
    for (const Case& c : cases) {
        Meeting meeting = emptyMeeting();
        addTranscription(meeting, result("Earlier.", {{0, 1, "Earlier."}}),
                         recording(AudioArtifact::Source::microphone), kChoice, std::nullopt, kTranscribedAt);
        // The edits are set after the first transcription, so "Earlier." is missing from them.
        // Only the new recording's text is appended, not the whole transcript again.
        meeting.transcriptEdits = c.edits;
        // Without timed spans the record's whole text is one line.
        addTranscription(meeting, result(" Whole text. "), recording(AudioArtifact::Source::system), kChoice,
                         std::nullopt, kTranscribedAt);
        EXPECT_EQ(meeting.transcriptEdits, c.expected);
        // The generated transcript holds both recordings whatever the edits say.
        EXPECT_EQ(meeting.generatedTranscript,
                  "[00:00 Mic] Earlier.\n[00:00 System audio \u00B7 passage times unavailable] Whole text.");
    }
    // A no-speech record adds nothing to the edits.
    Meeting meeting = emptyMeeting();
    meeting.transcriptEdits = "Mine";
    // With no text to add, even the separating blank line must not appear in the edits.
    markNoSpeech(meeting, recording(AudioArtifact::Source::microphone), kChoice, std::nullopt, kTranscribedAt);
    EXPECT_EQ(meeting.transcriptEdits, "Mine");
    EXPECT_EQ(meeting.generatedTranscript, "");
}

TEST(MeetingTranscription, ClearsOnlyNoSpeechResults) {
    const AudioArtifact silentTrack = recording(AudioArtifact::Source::system);
    const AudioArtifact spoken = recording(AudioArtifact::Source::microphone);
    Meeting meeting = emptyMeeting();
    // The spoken recording goes first, so record 0 has words and record 1 is the silent one.
    addTranscription(meeting, result("words", {{0, 1, "words"}}), spoken, kChoice, std::nullopt, kTranscribedAt);
    markNoSpeech(meeting, silentTrack, kChoice, std::nullopt, kTranscribedAt);
    EXPECT_TRUE(meeting.transcriptionRecords[1].foundNoSpeech());
    EXPECT_EQ(meeting.transcriptionRecords[1].text, "");
    EXPECT_EQ(meeting.transcriptionRecords[1].processedAt, kTranscribedAt);

    const Meeting before = meeting;
    // A result with words is refused, so this call cannot lose a transcript.
    EXPECT_FALSE(clearNoSpeechResult(meeting, spoken.id));
    EXPECT_EQ(meeting.transcriptionRecords, before.transcriptionRecords);
    EXPECT_EQ(meeting.transcribedArtifactIDs, before.transcribedArtifactIDs);

    meeting.transcribedArtifactIDs.push_back(silentTrack.id);  // listed twice
    // Clearing removes every listing of the recording, not just the first; one left behind would
    // still mark it as transcribed.
    EXPECT_TRUE(clearNoSpeechResult(meeting, silentTrack.id));
    EXPECT_EQ(meeting.transcriptionRecords, std::vector<TranscriptionRecord>{before.transcriptionRecords[0]});
    EXPECT_EQ(meeting.transcribedArtifactIDs, (std::vector<UUID>{spoken.id}));
    // The silent recording had no line in the transcript, so clearing it changes no text.
    EXPECT_EQ(meeting.generatedTranscript, before.generatedTranscript);
    // The recording can be transcribed again.
    addTranscription(meeting, result("now"), silentTrack, kChoice, std::nullopt, kTranscribedAt);
    // Two records show that the new result was taken. Had the no-speech record still been there,
    // the result would have been ignored as a repeat.
    EXPECT_EQ(meeting.transcriptionRecords.size(), 2u);
}

}  // namespace
}  // namespace nolt
