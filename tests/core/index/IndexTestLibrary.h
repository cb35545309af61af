// Test fixtures of the library index: meeting documents written into a library folder laid
// out as the app lays it out (meetings/<ID>/meeting.json, folders.json, local/onboarding.json),
// and a statement verifier that reads statements from simple note lines.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/ClaimVerifier.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt::test {

struct TestPassage {
    UUID id = UUID::random();
    UUID audioArtifactID;
    std::string text;
    double startSeconds = 0;
    std::string source = "microphone";
};

struct TestQuestion {
    UUID id = UUID::random();
    std::string question;
    std::string answer;
};

struct TestAttachment {
    UUID id = UUID::random();
    std::string displayName;
    std::optional<std::string> caption;
    std::optional<std::string> extractedText;
};

struct TestEvidence {
    std::string claimKey;
    UUID segmentID;
    // The assistant that asked for the link ("confirmedByAssistant"); none for a person's.
    std::optional<std::string> byAssistant;
};

struct TestMeeting {
    UUID id = UUID::random();
    std::string title = "Weekly sync";
    Timestamp createdAt{700'000'000};
    std::optional<Timestamp> startedAt;
    std::optional<Timestamp> endedAt;
    std::optional<Timestamp> modifiedAt;
    std::string enhancedNotes;
    std::string roughNotes;
    std::string transcript;
    std::vector<TestPassage> passages;
    std::vector<UUID> recordings;  // recordings without a start time, segment 0
    std::optional<std::string> demoRecordingPath;
    std::vector<std::string> tags;
    std::optional<UUID> folderID;
    std::vector<TestQuestion> questions;
    std::vector<TestAttachment> attachments;
    std::vector<TestEvidence> evidence;

    // Adds a passage of a recording of its own (made once per meeting) and returns its id.
    UUID addPassage(std::string text, double startSeconds = 0);

    std::string json() const;
};

// A library folder in a temporary folder of its own.
class TestLibrary {
public:
    explicit TestLibrary(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path meetingFile(const UUID& id) const;

    // Writes (or replaces, through a new file renamed over the old) the meeting's document.
    void write(const TestMeeting& meeting) const;
    // Writes bytes as the document of the folder named `id`.
    void writeRaw(const UUID& id, const std::string& bytes) const;
    void remove(const UUID& id) const;
    // Sets the document's modification time to `unixSeconds` + `nanoseconds`.
    void touch(const UUID& id, std::int64_t unixSeconds, long nanoseconds = 0) const;

    void writeFolders(const std::vector<std::pair<UUID, std::string>>& live,
                      const std::vector<std::pair<UUID, std::string>>& deleted = {}) const;
    void writeOnboarding(const std::string& bytes, bool backup = false) const;

private:
    std::filesystem::path root_;
};

// Every row of `sql` run on its own connection to the database file, each column as text
// ("NULL" for SQL NULL).
std::vector<std::vector<std::string>> queryRows(const std::filesystem::path& database, const std::string& sql);

// Statements from the AI notes: each line beginning "- " is one, "Decision: " and "Action: "
// give its kind, its key is "k<order>", "(Not supported by the recording) " flags it, and an
// evidence link of its key to a passage of the meeting confirms it; one filed by an assistant
// leaves it unverified, confirmed by the assistant.
class NoteLineVerifier final : public ClaimVerifier {
public:
    std::vector<IndexedClaim> claims(const LibraryMeeting& meeting) const override;
};

}  // namespace nolt::test
