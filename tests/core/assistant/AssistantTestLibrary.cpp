/*
 * Builds the library folder that the assistant tests read. Meetings are first put together in
 * memory by the static helpers and reach the disk only through write(), so changes made to a
 * meeting afterwards need another write(). The object holds nothing but the root path, and each
 * writing method creates its files below it.
 */
#include "AssistantTestLibrary.h"

#include "core/json/JSONWriter.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <fmt/format.h>

#include <stdexcept>

namespace nolt::test {

AssistantTestLibrary::AssistantTestLibrary(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_ / "meetings");
}

Meeting AssistantTestLibrary::meeting(std::string title, Timestamp createdAt) {
    Meeting meeting(createdAt);
    meeting.title = std::move(title);
    meeting.state = Meeting::State::ready;
    AudioArtifact recording;
    recording.source = AudioArtifact::Source::microphone;
    recording.relativePath = "audio/mic.m4a";
    meeting.audio.push_back(recording);
    return meeting;
}

// Goes through the same JSON a stored meeting has, without touching the disk. Both dereferences
// expect success, so the meeting must be one that can be written and decoded.
LibraryMeeting AssistantTestLibrary::projected(const Meeting& meeting) {
    JSONWriter writer;
    meeting.toJSON(writer);
    return *LibraryMeeting::decode(*std::move(writer).finish());
}

// Needs a meeting with at least one recording, since the passage is tied to the first one. Each
// passage lasts four seconds whatever follows it: a start of 30 gives an end of 34.
UUID AssistantTestLibrary::addPassage(Meeting& meeting, std::string text, double startSeconds, std::string source) {
    TranscriptSegment segment;
    segment.audioArtifactID = meeting.audio.front().id;
    segment.source = AudioArtifact::Source(std::move(source));
    segment.startSeconds = startSeconds;
    segment.endSeconds = startSeconds + 4;
    segment.text = std::move(text);
    meeting.transcriptSegments.push_back(segment);
    return segment.id;
}

void AssistantTestLibrary::write(const Meeting& meeting) const { MeetingFileWriter(root_).write(meeting); }

void AssistantTestLibrary::writeFolders(const std::vector<std::pair<UUID, std::string>>& live,
                                        const std::vector<std::pair<UUID, std::string>>& deleted) const {
    TestLibrary(root_).writeFolders(live, deleted);
}

void AssistantTestLibrary::writeSettings(const std::string& json) const { writeFile(root_ / "settings.json", json); }

void AssistantTestLibrary::writeOnboarding(const std::vector<UUID>& demoMeetingIDs) const {
    std::vector<std::string> ids;
    for (const UUID& id : demoMeetingIDs) {
        ids.push_back(fmt::format("\"{}\"", id.text()));
    }
    // The constructor creates only "meetings", so this folder has to be made first.
    std::filesystem::create_directories(root_ / "local");
    writeFile(root_ / "local" / "onboarding.json", fmt::format("{{\"demoMeetingIDs\":[{}]}}", fmt::join(ids, ",")));
}

}  // namespace nolt::test
