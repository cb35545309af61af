// Whether a passage's recording is still saved: listed in its meeting, not removed, and its file
// on disk where the library keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/pipeline/PipelineStore.h"
#include "app/store/LibraryPassageAudio.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

AudioArtifact recording(const char* name) {
    AudioArtifact part;
    part.source = AudioArtifact::Source::microphone;
    part.relativePath = std::string(name) + ".m4a";
    part.durationSeconds = 60;
    return part;
}

// The artifact's id ties the passage to its recording; the test breaks this link by replacing the
// id.
TranscriptSegment passageOf(const AudioArtifact& part, std::string text) {
    TranscriptSegment passage;
    passage.audioArtifactID = part.id;
    passage.source = part.source;
    passage.startSeconds = 0;
    passage.endSeconds = 5;
    passage.text = std::move(text);
    return passage;
}

// Both recordings are listed in the stored meeting in the same way, so only the file on disk tells
// them apart.
class LibraryPassageAudioTest : public test::PipelineStore {
protected:
    // A meeting with two recordings, `kept` on disk and `gone` never written, and a passage of each.
    void SetUp() override {
        // Runs first, since the store used below comes from the base fixture.
        PipelineStore::SetUp();
        Meeting meeting(Timestamp::fromUnixSeconds(1'700'000'000));
        meeting.title = "Planning";
        kept = recording("kept");
        gone = recording("gone");
        meeting.audio = {kept, gone};
        meeting.transcriptSegments = {passageOf(kept, "Kept"), passageOf(gone, "Gone")};
        id = add(std::move(meeting));
        // The path comes from the repository, so the file lies where the library itself would look
        // for it.
        const std::filesystem::path file = *store->repository().audioURL(stored(id), kept);
        std::filesystem::create_directories(file.parent_path());
        test::writeFile(file, "audio");
    }

    AudioArtifact kept;
    AudioArtifact gone;
    UUID id;
};

TEST_F(LibraryPassageAudioTest, APassageIsSavedOnlyWhileItsRecordingIsListedKeptAndOnDisk) {
    const LibraryPassageAudio check(*store, services.files);
    const Meeting& meeting = stored(id);
    // Differs from the saved passage only in its id. The file is still on disk, so a false answer
    // can come only from the failed lookup.
    TranscriptSegment unknown = meeting.transcriptSegments[0];
    unknown.audioArtifactID = UUID::random();
    // A copy, so the stored meeting keeps its recording. The file stays on disk here too, which
    // leaves removedAt as the only reason for refusal.
    Meeting removed = meeting;
    removed.audio[0].removedAt = Timestamp::fromUnixSeconds(1'700'000'100);

    // The rows hold references, so the passages and meetings they name must outlive the loop.
    const struct {
        const char* name;
        const TranscriptSegment& passage;
        const Meeting& meeting;
        bool saved;
    } cases[] = {
        {"on disk", meeting.transcriptSegments[0], meeting, true},
        {"file never written", meeting.transcriptSegments[1], meeting, false},
        {"recording not in the meeting", unknown, meeting, false},
        {"recording removed", removed.transcriptSegments[0], removed, false},
    };
    for (const auto& c : cases) EXPECT_EQ(check.hasSavedAudio(c.passage, c.meeting), c.saved) << c.name;
}

}  // namespace
}  // namespace nolt
