/*
 * Builds the library folders that the index tests read, and looks into the resulting database. A
 * TestMeeting is filled in by a test, turned into JSON by json() and stored by TestLibrary, whose
 * other methods age, remove or replace files to imitate changes on disk. queryRows reads the
 * database through a connection of its own, and NoteLineVerifier derives statements from note
 * lines by fixed rules, so tests can predict each key and state. Failures in json(), touch() and
 * queryRows are thrown, which ends the test at the broken step.
 */
#include "IndexTestLibrary.h"

#include "core/index/SQLiteDatabase.h"
#include "core/json/JSONWriter.h"
#include "core/text/Whitespace.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

namespace nolt::test {

namespace {

// An absent date leaves its key out of the document instead of writing a null.
void optionalDate(JSONWriter& writer, std::string_view key, const std::optional<Timestamp>& value) {
    if (value) {
        writer.key(key);
        writer.number(value->secondsSinceReferenceDate());
    }
}

}  // namespace

// The first call makes a recording if the test has set none, and later calls reuse the first in
// the list. The returned id is what a TestEvidence names as its segmentID to point at this
// passage.
UUID TestMeeting::addPassage(std::string text, double startSeconds) {
    if (recordings.empty()) {
        recordings.push_back(UUID::random());
    }
    TestPassage passage;
    passage.audioArtifactID = recordings.front();
    passage.text = std::move(text);
    passage.startSeconds = startSeconds;
    passages.push_back(passage);
    return passage.id;
}

std::string TestMeeting::json() const {
    JSONWriter writer;
    writer.beginObject();
    writer.key("id");
    writer.string(id.text());
    writer.key("title");
    writer.string(title);
    writer.key("createdAt");
    writer.number(createdAt.secondsSinceReferenceDate());
    optionalDate(writer, "startedAt", startedAt);
    optionalDate(writer, "endedAt", endedAt);
    optionalDate(writer, "modifiedAt", modifiedAt);
    writer.key("enhancedNotes");
    writer.string(enhancedNotes);
    writer.key("roughNotes");
    writer.string(roughNotes);
    writer.key("generatedTranscript");
    writer.string(transcript);
    writer.key("transcriptSegments");
    writer.beginArray();
    for (const TestPassage& passage : passages) {
        writer.beginObject();
        writer.key("id");
        writer.string(passage.id.text());
        writer.key("audioArtifactID");
        writer.string(passage.audioArtifactID.text());
        writer.key("source");
        writer.string(passage.source);
        writer.key("startSeconds");
        writer.number(passage.startSeconds);
        writer.key("endSeconds");
        // Each passage lasts one second: one starting at 12.5 ends at 13.5.
        writer.number(passage.startSeconds + 1);
        writer.key("text");
        writer.string(passage.text);
        writer.endObject();
    }
    writer.endArray();
    writer.key("audio");
    writer.beginArray();
    for (const UUID& recording : recordings) {
        writer.beginObject();
        writer.key("id");
        writer.string(recording.text());
        writer.key("source");
        writer.string("microphone");
        writer.key("relativePath");
        writer.string(fmt::format("audio/{}.m4a", recording.text()));
        writer.endObject();
    }
    // This entry has no source, and its id is drawn anew on each call, so a meeting with a demo
    // recording gives different bytes each time it is written.
    if (demoRecordingPath) {
        writer.beginObject();
        writer.key("id");
        writer.string(UUID::random().text());
        writer.key("relativePath");
        writer.string(*demoRecordingPath);
        writer.endObject();
    }
    writer.endArray();
    writer.key("tags");
    writer.beginArray();
    for (const std::string& tag : tags) {
        writer.string(tag);
    }
    writer.endArray();
    if (folderID) {
        writer.key("folderID");
        writer.string(folderID->text());
    }
    writer.key("questions");
    writer.beginArray();
    for (const TestQuestion& question : questions) {
        writer.beginObject();
        writer.key("id");
        writer.string(question.id.text());
        writer.key("question");
        writer.string(question.question);
        writer.key("answer");
        writer.string(question.answer);
        writer.endObject();
    }
    writer.endArray();
    writer.key("attachments");
    writer.beginArray();
    for (const TestAttachment& attachment : attachments) {
        writer.beginObject();
        writer.key("id");
        writer.string(attachment.id.text());
        writer.key("displayName");
        writer.string(attachment.displayName);
        // An absent caption or text leaves its key out, while an empty string is written as "", so
        // tests can tell the two cases apart.
        if (attachment.caption) {
            writer.key("caption");
            writer.string(*attachment.caption);
        }
        if (attachment.extractedText) {
            writer.key("extractedText");
            writer.string(*attachment.extractedText);
        }
        writer.endObject();
    }
    writer.endArray();
    writer.key("evidenceLinks");
    writer.beginArray();
    for (const TestEvidence& link : evidence) {
        writer.beginObject();
        writer.key("claimKey");
        writer.string(link.claimKey);
        writer.key("segmentID");
        writer.string(link.segmentID.text());
        // The key's presence alone marks a link as filed by an assistant; a person's link goes
        // without it.
        if (link.byAssistant) {
            writer.key("confirmedByAssistant");
            writer.string(*link.byAssistant);
        }
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    // finish() consumes the writer, so it has to be the last call on it.
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) {
        throw std::runtime_error(text.error().message());
    }
    return *text;
}

std::filesystem::path TestLibrary::meetingFile(const UUID& id) const {
    return MeetingFileWriter(root_).meetingFile(id);
}

void TestLibrary::write(const TestMeeting& meeting) const { writeRaw(meeting.id, meeting.json()); }

// The bytes are passed on unchecked, so a test can store a broken document, or one whose own id
// differs from its folder's.
void TestLibrary::writeRaw(const UUID& id, const std::string& bytes) const {
    MeetingFileWriter(root_).writeRaw(id, bytes);
}

// Takes away the meeting's whole folder, not just the document. A folder that does not exist is no
// error.
void TestLibrary::remove(const UUID& id) const { std::filesystem::remove_all(meetingFile(id).parent_path()); }

// Sets the access time to the same value as the modification time. The document must already
// exist, or the call fails and throws.
void TestLibrary::touch(const UUID& id, std::int64_t unixSeconds, long nanoseconds) const {
    const timespec times[2] = {{unixSeconds, nanoseconds}, {unixSeconds, nanoseconds}};
    if (utimensat(AT_FDCWD, meetingFile(id).c_str(), times, 0) != 0) {
        throw std::runtime_error("utimensat failed");
    }
}

// Replaces the whole folder list on each call, so folders from an earlier call are gone unless
// they are passed again.
void TestLibrary::writeFolders(const std::vector<std::pair<UUID, std::string>>& live,
                               const std::vector<std::pair<UUID, std::string>>& deleted) const {
    JSONWriter writer;
    writer.beginObject();
    writer.key("folders");
    writer.beginArray();
    // The loop goes over the lists' addresses, which lets the comparison below tell a deleted
    // folder from a live one without a second loop.
    for (const auto* list : {&live, &deleted}) {
        for (const auto& [id, name] : *list) {
            writer.beginObject();
            writer.key("id");
            writer.string(id.text());
            writer.key("name");
            writer.string(name);
            if (list == &deleted) {
                writer.key("deletedAt");
                writer.number(5);
            }
            writer.endObject();
        }
    }
    writer.endArray();
    writer.endObject();
    std::filesystem::create_directories(root_);
    writeFile(root_ / "folders.json", *std::move(writer).finish());
}

void TestLibrary::writeOnboarding(const std::string& bytes, bool backup) const {
    std::filesystem::create_directories(root_ / "local");
    writeFile(root_ / "local" / (backup ? "onboarding.backup.json" : "onboarding.json"), bytes);
}

std::vector<std::vector<std::string>> queryRows(const std::filesystem::path& database, const std::string& sql) {
    // The connection is declared before the statement and so outlives it; the statement needs it
    // until the last row is read.
    auto connection = SQLiteDatabase::open(database);
    if (!connection) {
        throw std::runtime_error(connection.error().message());
    }
    auto statement = connection->prepare(sql);
    if (!statement) {
        throw std::runtime_error(statement.error().message());
    }
    std::vector<std::vector<std::string>> rows;
    auto read = (*statement)->forEachRow({}, [&](const SQLiteDatabase::Row& row) {
        std::vector<std::string> columns;
        for (int column = 0; column < row.columnCount(); ++column) {
            columns.emplace_back(row.text(column).value_or("NULL"));
        }
        rows.push_back(std::move(columns));
    });
    if (!read) {
        throw std::runtime_error(read.error().message());
    }
    return rows;
}

// Works line by line and takes the state from the flag first, then from the evidence links. For
// example, "Intro", "- Ship it", "- Decision: Wait" gives "Ship it" with key k0 and "Wait" with
// key k1 and kind decision.
std::vector<IndexedClaim> NoteLineVerifier::claims(const LibraryMeeting& meeting) const {
    constexpr std::string_view flag = "(Not supported by the recording) ";
    std::vector<IndexedClaim> claims;
    for (const std::string_view line : Whitespace::split(meeting.enhancedNotes, Whitespace::Set::newline)) {
        if (!line.starts_with("- ")) {
            continue;
        }
        std::string_view text = line.substr(2);
        IndexedClaim claim;
        // The order counts the statements found so far, not the lines, so other lines between them
        // do not shift the keys.
        claim.order = static_cast<int>(claims.size());
        claim.claimKey = fmt::format("k{}", claim.order);
        // The prefix lengths, 10 and 8, include the space after the colon. The kind is taken off
        // before the flag is looked for, so "- Decision: (Not supported by the recording) X" is
        // both a decision and flagged.
        if (text.starts_with("Decision: ")) {
            claim.kind = IndexedClaim::Kind::decision;
            text.remove_prefix(10);
        } else if (text.starts_with("Action: ")) {
            claim.kind = IndexedClaim::Kind::action;
            text.remove_prefix(8);
        }
        // Copied before the flag is tested, so a flagged statement keeps the flag's words in its
        // text.
        claim.text = std::string(text);
        if (text.starts_with(flag)) {
            claim.state = IndexedClaim::State::flaggedNotSupported;
        }
        for (const LibraryMeeting::EvidenceLink& link : meeting.evidenceLinks) {
            const LibraryMeeting::Passage* passage = meeting.passage(link.segmentID);
            // A link counts only if it has this key, is not orphaned and names a passage the
            // meeting still has. The state test makes a flagged statement ignore its links, and
            // makes the first link from a person win over later ones.
            if (link.claimKey != claim.claimKey || passage == nullptr || link.orphanedAt ||
                claim.state != IndexedClaim::State::unverified) {
                continue;
            }
            // An assistant's link leaves the state unverified, so a person's link later in the
            // list can still confirm the statement.
            if (link.byAssistant) {
                claim.confirmedByAssistant = true;
            } else {
                claim.state = IndexedClaim::State::confirmed;
                claim.passage = *passage;
                claim.passageMeetingSeconds = meeting.meetingSeconds(*passage);
            }
        }
        // Clears the assistant's mark when a person's link has confirmed the statement as well, so
        // the result is the same whichever of the two links comes first.
        claim.confirmedByAssistant = claim.confirmedByAssistant && claim.state == IndexedClaim::State::unverified;
        claims.push_back(std::move(claim));
    }
    return claims;
}

}  // namespace nolt::test
