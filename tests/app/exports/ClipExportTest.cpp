// Clip export against the real FFmpeg: names and ranges, a clip cut from a recording made here
// and measured with ffprobe, and the refusals that leave the recording and an existing file as
// they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "support/ToolOutput.h"
#include "app/exports/ClipExport.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

double durationOf(const fs::path& file) {
    const std::string text = test::toolOutput("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                             "default=noprint_wrappers=1:nokey=1", file.string()});
    return std::stod(text);
}

class ClipExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 20-second recording as the capture writes it: AAC in fragmented MP4.
        test::toolOutput("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-c:a",
                       "aac", "-b:a", "64k", "-movflags", "frag_keyframe+empty_moov", "-f", "mp4", recording.string()});
        ASSERT_TRUE(fs::exists(recording));
    }

    // The folder holds nothing the export left behind.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with(".nolt-clip-")) names.push_back(entry.path().filename());
        }
        return names;
    }

    test::TemporaryDirectory folder;
    fs::path recording = folder / "microphone-run-001.m4a";
    PosixFileSystem files;
    ThreadPool pool{1, "clip-test"};
    ClipExport clips{pool, files};
};

TEST(ClipExportNames, cleanTheTitleAndShowTheTime) {
    struct Case {
        const char* title;
        double seconds;
        const char* name;
    };
    const Case cases[] = {
        {"a/b:c", 61, "a-b-c 01m01s.m4a"},
        {"Q3 review: plan", 125.9, "Q3 review- plan 02m05s.m4a"},
        {"Weekly", 3725, "Weekly 62m05s.m4a"},
        {"  \t ", 0, "Meeting clip 00m00s.m4a"},
        {"", -4, "Meeting clip 00m00s.m4a"},
        {"Line\nbreak*?", 0, "Line-break-- 00m00s.m4a"},
        {"", std::numeric_limits<double>::quiet_NaN(), "Meeting clip time-unavailable.m4a"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipExport::fileName(c.title, c.seconds), c.name) << c.title;
}

TEST(ClipExportRanges, padThePassageInsideTheRecording) {
    using Range = ClipExport::Range;
    struct Case {
        double start, end, padding;
        std::optional<double> duration;
        std::optional<Range> range;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {10, 12, 2, 60, Range{8, 6}},
        {1, 3, 2, std::nullopt, Range{0, 5}},
        {58, 62, 2, 60, Range{56, 4}},
        {61, 63, 2, 60, std::nullopt},  // starts after the recording's end
        {10, 12, -5, 60, Range{10, 2}},
        {12, 12, 2, 60, std::nullopt},
        {12, 10, 2, 60, std::nullopt},
        {nan, 10, 2, 60, std::nullopt},
        {1, 2, 0, -1, std::nullopt},
        {1, std::numeric_limits<double>::infinity(), 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClipExport::timeRange(c.start, c.end, c.padding, c.duration), c.range) << c.start << "-" << c.end;
    }
}

TEST_F(ClipExportTest, cutsThePassageWithItsContextIntoAPrivateFile) {
    ManualLoop loop;
    const fs::path clip = folder / "clip.m4a";
    const std::expected<void, std::string> exported =
        test::finishTask(loop, clips.exportClip(recording, 5, 8, 2, clip));
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_NEAR(durationOf(clip), 7.0, 0.1);
    struct stat info {};
    ASSERT_EQ(::stat(clip.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(leftovers().empty());

    // Near the end the clip stops with the recording, replacing the earlier clip.
    ASSERT_TRUE(clips.cut(recording, 18, 19.5, 2, clip));
    EXPECT_NEAR(durationOf(clip), 4.0, 0.1);
    EXPECT_NEAR(durationOf(recording), 20.0, 0.1);
}

TEST_F(ClipExportTest, refusalsKeepTheRecordingAndAnExistingFile) {
    const fs::path existing = folder / "keep.m4a";
    test::writeFile(existing, "an earlier export");
    const std::string original = test::readFile(recording);
    fs::create_symlink(recording, folder / "link.m4a");

    struct Case {
        fs::path destination;
        double start;
        std::string program;
        std::string sentence;
    };
    const Case cases[] = {
        {recording, 1, "ffmpeg", "Choose a different file for the clip so the original recording is preserved."},
        {folder / "link.m4a", 1, "ffmpeg", "Choose a different file for the clip so the original recording is preserved."},
        {folder / "." / recording.filename(), 1, "ffmpeg",
         "Choose a different file for the clip so the original recording is preserved."},
        {existing, 25, "ffmpeg", "This passage is outside the saved recording."},
        {existing, 1, "nolt-no-such-ffmpeg", "This computer could not prepare an audio export for this recording."},
    };
    for (const Case& c : cases) {
        ClipExport exporter(pool, files, c.program);
        const std::expected<void, ClipError> cut = exporter.cut(recording, c.start, c.start + 2, 2, c.destination);
        ASSERT_FALSE(cut) << c.destination;
        EXPECT_EQ(cut.error().message(), c.sentence);
    }
    EXPECT_EQ(test::readFile(recording), original);
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());

    // A recording FFmpeg cannot read gives no file, and the existing one stays.
    const fs::path broken = folder / "system-run-002.m4a";
    test::writeFile(broken, "not audio");
    const std::expected<void, ClipError> cut = clips.cut(broken, 1, 3, 2, existing);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().message(), "The audio export did not produce a complete file. The existing file was kept.");
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace nolt
