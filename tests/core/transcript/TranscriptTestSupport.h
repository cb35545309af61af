// Small builders for the transcript tests: meetings with recordings, passages and records,
// and JSON round trips of single records.
#pragma once

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <string_view>

namespace nolt::test {

// The common zero point: start offsets in these tests are seconds after this moment.
inline const Timestamp kMeetingStart(794'000'000);

// Passing std::nullopt leaves recordedAt unset, for tests of recordings without a known start;
// leaving the argument out means a start together with the meeting.
inline AudioArtifact recording(AudioArtifact::Source source, std::int64_t segment = 0,
                               std::optional<double> startsAfterMeeting = 0.0) {
    AudioArtifact artifact;
    artifact.source = std::move(source);
    // Built from the member, because the parameter was moved from in the line above.
    artifact.relativePath = artifact.source.rawValue + ".m4a";
    artifact.segment = segment;
    if (startsAfterMeeting) {
        artifact.recordedAt = kMeetingStart + *startsAfterMeeting;
    }
    return artifact;
}

// Start and end count from the beginning of the recording, not of the meeting. The passage is tied
// to the recording by id and is not added to a meeting here.
inline TranscriptSegment passage(const AudioArtifact& artifact, double start, double end, std::string text) {
    return TranscriptSegment{.audioArtifactID = artifact.id,
                             .source = artifact.source,
                             .startSeconds = start,
                             .endSeconds = end,
                             .text = std::move(text)};
}

// Copies the recording's fields as they are now, so a start changed later must be set on the
// record as well.
inline TranscriptionRecord recordOf(const AudioArtifact& artifact, std::string text = "whole text") {
    TranscriptionRecord record;
    record.audioArtifactID = artifact.id;
    record.source = artifact.source;
    record.segment = artifact.segment;
    record.recordedAt = artifact.recordedAt;
    record.text = std::move(text);
    record.choice = ModelChoice(AIProvider::openAI, "whisper-1");
    record.processedAt = kMeetingStart + 3600;
    return record;
}

// A meeting that started at kMeetingStart with `recordings`, each with a record.
inline Meeting meetingWith(std::initializer_list<AudioArtifact> recordings) {
    Meeting meeting;
    meeting.startedAt = kMeetingStart;
    // Audio and records grow together, so transcriptionRecords[i] belongs to the i-th argument;
    // tests rely on this when they change one record.
    for (const AudioArtifact& artifact : recordings) {
        meeting.audio.push_back(artifact);
        meeting.transcriptionRecords.push_back(recordOf(artifact));
    }
    return meeting;
}

template <class Record>
std::expected<Record, JSONError> fromJSONText(std::string_view text) {
    auto document = JSONDocument::parse(text);
    EXPECT_TRUE(document.has_value()) << text;
    // EXPECT_TRUE does not end the function, so a failed parse has to leave here before root() is
    // used.
    if (!document) {
        return std::unexpected(document.error());
    }
    return Record::fromJSON(document->root());
}

template <class Record>
std::string toJSONText(const Record& record) {
    JSONWriter writer;
    record.toJSON(writer);
    auto text = std::move(writer).finish();
    EXPECT_TRUE(text.has_value());
    // After a failure the caller gets an empty string and its test can go on.
    return text.value_or("");
}

}  // namespace nolt::test
