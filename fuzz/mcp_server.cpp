// Feeds arbitrary bytes to nolt-mcp's line handler, as an assistant client (or anything that
// starts the program) writes them: each line of the input is one message, answered in turn by
// one server, so a run can initialise and then call tools. The server reads a small library
// made once per process in a temporary folder: two meetings with passages, notes, a confirmed
// statement, a tag and a folder, and changes allowed. Every answer must be one line of JSON.
// Change requests are filed with no wait for the app and removed after each run.
#include "core/ask/StatementVerifier.h"
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/MCPServer.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "core/notes/NoteDocument.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr nolt::Timestamp kNow{800'100'000};
// Fixed identifiers, so that seeds can name the meetings and passages.
constexpr std::string_view kLaunchID = "6F9619FF-8B86-4D01-B42D-00CF4FC964FF";
constexpr std::string_view kStandupID = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";
constexpr std::string_view kFolderID = "0F8FAD5B-D9CB-469F-A165-70867728950E";

void writeText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

nolt::UUID addPassage(nolt::Meeting& meeting, std::string text, double start) {
    nolt::TranscriptSegment segment;
    segment.id = nolt::UUID::derived(text);
    segment.audioArtifactID = meeting.audio.front().id;
    segment.source = nolt::AudioArtifact::Source::microphone;
    segment.startSeconds = start;
    segment.endSeconds = start + 4;
    segment.text = std::move(text);
    meeting.transcriptSegments.push_back(segment);
    return segment.id;
}

nolt::Meeting sampleMeeting(std::string_view id, std::string title, nolt::Timestamp createdAt) {
    nolt::Meeting meeting(createdAt);
    meeting.id = *nolt::UUID::parse(id);
    meeting.title = std::move(title);
    meeting.state = nolt::Meeting::State::ready;
    meeting.startedAt = createdAt;
    meeting.endedAt = createdAt + 1800;
    nolt::AudioArtifact recording;
    recording.id = nolt::UUID::derived(id);
    recording.source = nolt::AudioArtifact::Source::microphone;
    recording.relativePath = "audio/mic.m4a";
    meeting.audio.push_back(recording);
    return meeting;
}

void write(const std::filesystem::path& root, const nolt::Meeting& meeting) {
    nolt::JSONWriter writer;
    meeting.toJSON(writer);
    writeText(root / "meetings" / meeting.id.text() / "meeting.json", *std::move(writer).finish());
}

void writeLibrary(const std::filesystem::path& root) {
    const nolt::UUID folder = *nolt::UUID::parse(kFolderID);
    writeText(root / "folders.json", R"({"folders":[{"id":")" + folder.text() + R"(","name":"Projects"}]})");

    nolt::Meeting launch = sampleMeeting(kLaunchID, "Launch review", nolt::Timestamp(800'000'000));
    launch.setTags({"launch"});
    launch.folderID = folder;
    addPassage(launch, "Let us review the launch plan.", 5);
    const nolt::UUID date = addPassage(launch, "We ship the beta on the first of May.", 42);
    launch.enhancedNotes =
        "## Decisions\n- Ship the beta on May 1\n\n## Action items\n"
        "- Send screenshots to marketing by Friday";
    launch.roughNotes = "beta May 1";
    const std::string key = nolt::NoteDocument(launch.enhancedNotes).claims().front().key;
    launch.evidenceLinks.push_back(
        nolt::EvidenceLink{.claimKey = key, .segmentID = date, .confirmedAt = launch.createdAt});
    write(root, launch);

    nolt::Meeting standup = sampleMeeting(kStandupID, "Weekly standup", nolt::Timestamp(799'000'000));
    addPassage(standup, "Nothing blocks the launch.", 3);
    write(root, standup);

    nolt::PosixFileSystem files;
    (void)nolt::AssistantAccess::setAllowsChanges(true, root, kNow, files);
}

struct Library {
    nolt::PosixFileSystem files;
    nolt::fuzz::ScratchFolder folder;
    nolt::AssistantTools tools;

    Library()
        : tools((writeLibrary(folder.path()), nolt::LibraryReader(folder.path(), 3, 0.02, files)), 3600,
                nolt::TimeZone::utc(), std::make_shared<nolt::ManualClock>(kNow),
                std::make_shared<nolt::StatementVerifier>()) {
        tools.writeTimeout = 0;
        tools.pause = [](double) {};
        tools.waitClock = std::make_shared<nolt::ManualClock>(kNow);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Library library;
    nolt::MCPServer server(library.tools, "1.1.0", [](std::string_view) {});
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const std::optional<std::string> answer = server.handle(line);
        if (!answer) {
            continue;
        }
        if (answer->find('\n') != std::string::npos || !nolt::JSONDocument::parse(*answer)) {
            std::abort();  // an answer that is not one line of JSON breaks the connection
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(library.folder / "local" / "requests", ignored);
    return 0;
}
