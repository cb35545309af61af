// A library folder for the ask engine tests: meeting documents written where the app writes
// them (meetings/<ID>/meeting.json) with the members the engine reads, and the onboarding file
// that lists demo meetings.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt::test {

struct AskTestMeeting {
    struct Passage {
        UUID id = UUID::random();
        std::string text;
        double startSeconds = 0;
    };
    struct Link {
        std::string claimKey;
        UUID segmentID;
        std::optional<Timestamp> orphanedAt;
        // The assistant that filed it ("confirmedByAssistant"); none for a person's link.
        std::optional<std::string> byAssistant;
    };
    struct Attachment {
        std::string displayName;
        std::string text;
    };

    UUID id = UUID::random();
    std::string title = "Weekly sync";
    Timestamp createdAt{700'000'000};
    std::optional<std::string> templateKey;
    std::string enhancedNotes;
    std::string roughNotes;
    std::string transcript;
    UUID recording = UUID::random();
    bool recordingListed = true;
    std::vector<Passage> passages;
    std::vector<Link> links;
    std::vector<Attachment> attachments;

    UUID addPassage(std::string text, double startSeconds = 0);
    // Confirms the statement with this key by the passage.
    void link(std::string claimKey, const UUID& passage) { links.push_back({std::move(claimKey), passage, {}}); }

    std::string json() const;
};

class AskTestLibrary {
public:
    explicit AskTestLibrary(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path meetingFile(const UUID& id) const;

    void write(const AskTestMeeting& meeting) const;
    void remove(const UUID& id) const;
    void listDemoMeetings(const std::vector<UUID>& ids) const;

private:
    std::filesystem::path root_;
};

}  // namespace nolt::test
