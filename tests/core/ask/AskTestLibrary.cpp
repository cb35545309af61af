/*
 * Builds meeting documents for the ask engine tests and puts them on disk under a library root. A
 * test fills an AskTestMeeting, json() turns its current fields into text, and write() stores that
 * text through MeetingFileWriter, which also supplies the path for meetingFile() and remove().
 * Later changes to the struct reach the disk only through another write().
 */
#include "AskTestLibrary.h"

#include "core/json/JSONWriter.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt::test {

namespace {

void member(JSONWriter& writer, std::string_view key, std::string_view text) {
    writer.key(key);
    writer.string(text);
}

}  // namespace

// Returns the new passage's ID by value, ready to be handed to link(), so it stays usable when the
// vector grows and moves its elements.
UUID AskTestMeeting::addPassage(std::string text, double startSeconds) {
    passages.push_back({UUID::random(), std::move(text), startSeconds});
    return passages.back().id;
}

std::string AskTestMeeting::json() const {
    JSONWriter writer;
    writer.beginObject();
    member(writer, "id", id.text());
    member(writer, "title", title);
    writer.key("createdAt");
    writer.number(createdAt.secondsSinceReferenceDate());
    // Left out when unset, so a test can tell a meeting without a template from one with an empty
    // name.
    if (templateKey) {
        member(writer, "template", *templateKey);
    }
    member(writer, "enhancedNotes", enhancedNotes);
    member(writer, "roughNotes", roughNotes);
    member(writer, "generatedTranscript", transcript);
    writer.key("transcriptSegments");
    writer.beginArray();
    for (const Passage& passage : passages) {
        writer.beginObject();
        member(writer, "id", passage.id.text());
        member(writer, "audioArtifactID", recording.text());
        member(writer, "source", "microphone");
        writer.key("startSeconds");
        writer.number(passage.startSeconds);
        writer.key("endSeconds");
        // Every passage lasts one second: a start of 5 ends at 6.
        writer.number(passage.startSeconds + 1);
        member(writer, "text", passage.text);
        writer.endObject();
    }
    writer.endArray();
    writer.key("audio");
    writer.beginArray();
    // With recordingListed false the array stays empty, yet the passages still name the recording,
    // which gives passages whose recording is not listed.
    if (recordingListed) {
        writer.beginObject();
        member(writer, "id", recording.text());
        member(writer, "source", "microphone");
        member(writer, "relativePath", "audio/microphone-001.m4a");
        writer.endObject();
    }
    writer.endArray();
    writer.key("evidenceLinks");
    writer.beginArray();
    for (const Link& link : links) {
        writer.beginObject();
        member(writer, "claimKey", link.claimKey);
        member(writer, "segmentID", link.segmentID.text());
        writer.key("confirmedAt");
        // A minute after the meeting was created, for every link, orphaned ones included.
        writer.number(createdAt.secondsSinceReferenceDate() + 60);
        if (link.orphanedAt) {
            writer.key("orphanedAt");
            writer.number(link.orphanedAt->secondsSinceReferenceDate());
        }
        if (link.byAssistant) {
            member(writer, "confirmedByAssistant", *link.byAssistant);
        }
        writer.endObject();
    }
    writer.endArray();
    writer.key("attachments");
    writer.beginArray();
    for (const Attachment& attachment : attachments) {
        writer.beginObject();
        // A fresh ID on each call, so two texts of the same meeting differ once it has
        // attachments.
        member(writer, "id", UUID::random().text());
        member(writer, "displayName", attachment.displayName);
        member(writer, "relativePath", "attachments/file.pdf");
        member(writer, "extractedText", attachment.text);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    // finish() consumes the writer. An error fails the test but does not stop it; the caller then
    // gets an empty text.
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    EXPECT_TRUE(text);
    return text.value_or("");
}

std::filesystem::path AskTestLibrary::meetingFile(const UUID& id) const {
    return MeetingFileWriter(root_).meetingFile(id);
}

// A new file renamed over the old one, so its fingerprint changes even within one second.
void AskTestLibrary::write(const AskTestMeeting& meeting) const {
    MeetingFileWriter(root_).writeRaw(meeting.id, meeting.json());
}

// Deletes the meeting's whole folder, not just its document. A folder that does not exist is no
// error.
void AskTestLibrary::remove(const UUID& id) const { std::filesystem::remove_all(meetingFile(id).parent_path()); }

void AskTestLibrary::listDemoMeetings(const std::vector<UUID>& ids) const {
    std::string list;
    for (const UUID& id : ids) {
        // The opening quote brings its comma from the second ID on, so A and B give "A","B" and no
        // IDs give an empty array.
        list += (list.empty() ? "\"" : ",\"") + id.text() + "\"";
    }
    std::filesystem::create_directories(root_ / "local");
    writeFile(root_ / "local" / "onboarding.json", "{\"schemaVersion\":2,\"demoMeetingIDs\":[" + list + "]}");
}

}  // namespace nolt::test
