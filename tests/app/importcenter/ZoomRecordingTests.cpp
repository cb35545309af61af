// Zoom's local recording folders as Zoom lays them out ("2024-01-02 10.15.30 Weekly sync
// 98765432101" holding audio_only.m4a, video1234567890.mp4, the closed-caption .vtt and an
// "Audio Record" folder of one file per participant), planned alone and among loose
// recordings: which files become tracks, the transcript, the name and the folders refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/importcenter/ImportPlanner.h"
#include "app/importcenter/ZoomRecording.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

// Lays out folders on disk from lists of relative paths and checks the plans made from them, first
// by ZoomRecording alone and then by ImportPlanner, which also reports skipped folders. The files
// hold no real audio, so the expectations rest on file and folder names. Tests that need a
// recognised folder share this name and put it under different parents, which keeps their files
// apart. UTC is passed throughout, so dates don't depend on the machine's time zone.
constexpr const char* meetingFolder = "2024-01-02 10.15.30 Weekly sync 98765432101";

class ZoomRecordingTest : public ::testing::Test {
protected:
    // Creates each entry's parent first, so "Audio Record/audioBo12.m4a" brings its subfolder with
    // it. The content is just the entry's own path.
    fs::path folder(const std::string& relative, const std::vector<std::string>& entries) {
        const fs::path root = scratch / relative;
        fs::create_directories(root);
        for (const std::string& entry : entries) {
            fs::create_directories((root / entry).parent_path());
            writeFile(root / entry, entry);
        }
        return root;
    }
    std::optional<ImportPlan> plan(const fs::path& url) { return ZoomRecording::plan(url, TimeZone::utc(), files); }
    // Flattens each track to its file name, with "=label" added only when it has a label, so one
    // comparison covers order, names and participants: "audioBo12.m4a=Bo".
    static std::vector<std::string> tracks(const ImportPlan& plan) {
        std::vector<std::string> names;
        for (const ImportTrack& track : plan.tracks) {
            names.push_back(track.url.filename().string() + (track.label ? "=" + *track.label : ""));
        }
        return names;
    }

    TemporaryDirectory scratch;
    FileSystem& files = diskFiles();
};

TEST_F(ZoomRecordingTest, TheAudioOnlyFileIsTheTrackAndTheCaptionsItsTranscript) {
    // With audio_only.m4a present the video is not a second track, and the playlist and the hidden
    // file show up neither as tracks nor as companions.
    const fs::path zoom = folder(
        meetingFolder, {"video1234567890.mp4", "audio_only.m4a", "closed_caption.vtt", "playback.m3u", ".DS_Store"});
    const std::optional<ImportPlan> planned = plan(zoom);
    ASSERT_TRUE(planned);
    EXPECT_EQ(tracks(*planned), (std::vector<std::string>{"audio_only.m4a"}));
    EXPECT_EQ(planned->transcript, zoom / "closed_caption.vtt");
    EXPECT_EQ(planned->title, "Weekly sync");
    // The time comes from the folder name, "10.15.30" being hour, minute and second, which is why
    // the date is not day-only.
    EXPECT_EQ(planned->date,
              TimeZone::utc().instant({.year = 2024, .month = 1, .day = 2, .hour = 10, .minute = 15, .second = 30}));
    EXPECT_EQ(planned->source, ImportSourceKind::zoom);
    EXPECT_EQ(planned->displayName, meetingFolder);
    EXPECT_TRUE(planned->companions.empty());
    EXPECT_FALSE(planned->dateIsDayOnly);
}

TEST_F(ZoomRecordingTest, TracksComeFromParticipantsThenAudioThenTheFirstVideo) {
    // Rows list files out of order on purpose: "video2.mp4" comes first, yet "video1.mp4" is
    // taken. Captions become the transcript only in the rows that end with a single track; with
    // "a.m4a" and "b.m4a" they are left out. A name beginning with "audio" in either letter case
    // wins over "Rec B.m4a".
    const struct {
        std::vector<std::string> entries;
        std::vector<std::string> tracks;
        bool transcript;
    } cases[] = {
        {{"video2.mp4", "video1.mp4", "captions.srt"}, {"video1.mp4"}, true},
        {{"Rec B.m4a", "AUDIO_main.m4a", "captions.vtt"}, {"AUDIO_main.m4a"}, true},
        {{"b.m4a", "a.m4a", "captions.vtt"}, {"a.m4a", "b.m4a"}, false},
        // In the file manager's order: numbers by their value, letter case aside.
        {{"take 10.m4a", "Take 9.m4a", "take 1.m4a"}, {"take 1.m4a", "Take 9.m4a", "take 10.m4a"}, false},
        {{"audio_only.m4a", "Audio Record/audioAnn_Lee21.m4a", "Audio Record/audioBo12.m4a",
          "Audio Record/audio3456.m4a", "Audio Record/notes.txt", "captions.vtt"},
         {"audio3456.m4a", "audioAnn_Lee21.m4a=Ann Lee", "audioBo12.m4a=Bo"},
         false},
        // An empty participant folder leaves the top-level rules; a second one is never read.
        {{"audio_only.m4a", "Audio Record A/readme.txt", "audio record B/audioCy1.m4a"}, {"audio_only.m4a"}, false},
    };
    int at = 0;
    for (const auto& row : cases) {
        // Each row gets its own numbered parent, since files left by an earlier row in a shared
        // folder would change the choice.
        const fs::path zoom = folder("case" + std::to_string(++at) + "/" + meetingFolder, row.entries);
        const std::optional<ImportPlan> planned = plan(zoom);
        ASSERT_TRUE(planned) << at;
        EXPECT_EQ(tracks(*planned), row.tracks) << at;
        EXPECT_EQ(planned->transcript.has_value(), row.transcript) << at;
    }
}

TEST_F(ZoomRecordingTest, FoldersStillConvertingEmptyOrOtherwiseNamedGiveNoPlan) {
    // The unconverted file blocks the plan even though a usable audio_only.m4a lies beside it, and
    // its extension counts in capitals too.
    EXPECT_FALSE(
        plan(folder("a/" + std::string(meetingFolder), {"audio_only.m4a", "double_click_to_convert_01.ZOOM"})));
    EXPECT_TRUE(ZoomRecording::isStillConverting(scratch / "a" / meetingFolder, files));
    EXPECT_FALSE(plan(folder("b/" + std::string(meetingFolder), {"chat.txt"})));
    // The same audio file under a name without date and number is not taken for a recording
    // folder.
    EXPECT_FALSE(plan(folder("Weekly sync", {"audio_only.m4a"})));
}

TEST_F(ZoomRecordingTest, ThePlannerPutsZoomFoldersFirstAndSaysWhyOneIsLeftOut) {
    // "Other/c.wav" sits in an ordinary subfolder: it yields neither a plan nor a skip.
    const fs::path parent = folder("Recordings", {"b.wav", "a.wav", "Other/c.wav"});
    folder("Recordings/" + std::string(meetingFolder), {"audio_only.m4a"});
    const ImportPlanResult walked = ImportPlanner::plan({parent}, TimeZone::utc(), files);
    std::vector<std::string> shown;
    for (const ImportPlan& plan : walked.plans) shown.push_back(plan.displayName);
    // The recording folder leads and is shown by its folder name; the loose files follow sorted,
    // although "b.wav" was created first.
    EXPECT_EQ(shown, (std::vector<std::string>{meetingFolder, "a.wav", "b.wav"}));
    EXPECT_TRUE(walked.skips.empty());

    const fs::path converting = folder("c/" + std::string(meetingFolder), {"audio_only.m4a", "x.zoom"});
    const fs::path empty = folder("d/" + std::string(meetingFolder), {"chat.txt"});
    // Both folders carry the same name, so the skips differ only by reason and must keep the order
    // in which the folders were given.
    const ImportPlanResult given = ImportPlanner::plan({converting, empty}, TimeZone::utc(), files);
    EXPECT_TRUE(given.plans.empty());
    EXPECT_EQ(given.skips, (std::vector<ImportSkip>{{meetingFolder, std::string(ZoomRecording::stillConverting)},
                                                    {meetingFolder, std::string(ZoomRecording::noRecording)}}));
}

TEST(ZoomParticipantName, TheFileNameWithoutAudioAndDigits) {
    // The leading "audio" goes in either letter case, as do trailing digits and separators, and an
    // underscore becomes a space. When nothing remains, as for "audio123.m4a", the result is no
    // name rather than an empty one. "Cy.m4a" has no prefix to lose and stays "Cy".
    const struct {
        const char* file;
        std::optional<std::string> name;
    } cases[] = {{"audioAnn_Lee21.m4a", "Ann Lee"},
                 {"AUDIO Bo - 3.m4a", "Bo"},
                 {"audio123.m4a", std::nullopt},
                 {"Cy.m4a", "Cy"}};
    for (const auto& row : cases) EXPECT_EQ(ZoomRecording::participantName(row.file), row.name) << row.file;
}

}  // namespace
}  // namespace nolt::test
