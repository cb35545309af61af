// A library folder for the assistant tests, its meetings written with the core's own meeting
// writer (recordings, passages, evidence links), plus the folder list, the settings and the
// onboarding state. Statements come from the index tests' NoteLineVerifier.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/IndexTestLibrary.h"
#include "core/model/Meeting.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nolt::test {

class AssistantTestLibrary {
public:
    explicit AssistantTestLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // A meeting with one microphone recording; passages are added with addPassage.
    static Meeting meeting(std::string title, Timestamp createdAt);
    // A meeting read back through the tolerant projection, as the tools read it.
    static LibraryMeeting projected(const Meeting& meeting);
    static UUID addPassage(Meeting& meeting, std::string text, double startSeconds, std::string source = "microphone");

    void write(const Meeting& meeting) const;
    void writeFolders(const std::vector<std::pair<UUID, std::string>>& live,
                      const std::vector<std::pair<UUID, std::string>>& deleted = {}) const;
    void writeSettings(const std::string& json) const;
    void writeOnboarding(const std::vector<UUID>& demoMeetingIDs) const;

private:
    std::filesystem::path root_;
};

}  // namespace nolt::test
