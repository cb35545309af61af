// Clip export against recordings made here by the ffmpeg program: names and ranges, clips
// measured with ffprobe and decoded back to find where their sound starts, and the refusals
// and failures that leave the recording and an existing file as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/ToolOutput.h"
#include "app/exports/ClipExport.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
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

const std::vector<std::string> asTheCaptureWrites{
    "-movflags", "+empty_moov+default_base_moof", "-frag_duration", "500000", "-f", "mp4"};

// A 20-second AAC recording of 4 s of silence, then a tone; by default as the capture writes it
// (fragmented MP4, a fragment every half second).
void record(const fs::path& file, const char* tone = "sine=frequency=440:duration=20",
            const std::vector<std::string>& container = asTheCaptureWrites) {
    std::vector<std::string> arguments{
        "-nostdin", "-loglevel", "error", "-f",  "lavfi", "-i", tone, "-af", "volume=enable='lt(t,4)':volume=0",
        "-ar",      "48000",     "-c:a",  "aac", "-b:a",  "64k"};
    arguments.insert(arguments.end(), container.begin(), container.end());
    arguments.push_back(file.string());
    test::toolOutput("ffmpeg", std::move(arguments));
}

// Seconds into `file` of its first sample louder than silence, decoded by the ffmpeg program.
double soundStartsAt(const fs::path& file) {
    const std::string samples = test::toolOutput("ffmpeg", {"-nostdin", "-loglevel", "error", "-i", file.string(),
                                                            "-ac", "1", "-ar", "48000", "-f", "f32le", "-"});
    for (std::size_t i = 0; i + sizeof(float) <= samples.size(); i += sizeof(float)) {
        float sample = 0;
        std::memcpy(&sample, samples.data() + i, sizeof sample);
        if (std::fabs(sample) > 0.05F) return static_cast<double>(i / sizeof(float)) / 48000;
    }
    return -1;
}

// One AAC frame: how closely a cut meets its range. A fragmented M4A file has no edit list
// to hide its encoder's delay, so a clip starts with one frame of it before the range.
constexpr double aFrame = 1024.0 / 48000;
constexpr double lead = aFrame;

class ClipExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        record(recording);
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
        {10, 12, 2, 60, Range{8, 6}},   {1, 3, 2, std::nullopt, Range{0, 5}},
        {58, 62, 2, 60, Range{56, 4}},  {61, 63, 2, 60, std::nullopt},  // starts after the recording's end
        {10, 12, -5, 60, Range{10, 2}}, {12, 12, 2, 60, std::nullopt},
        {12, 10, 2, 60, std::nullopt},  {nan, 10, 2, 60, std::nullopt},
        {1, 2, 0, -1, std::nullopt},    {1, std::numeric_limits<double>::infinity(), 0, std::nullopt, std::nullopt},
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

    fs::create_hard_link(recording, folder / "hard-link.m4a");

    struct Case {
        fs::path destination;
        double start;
        std::string sentence;
    };
    const Case cases[] = {
        {recording, 1, "Choose a different file for the clip so the original recording is preserved."},
        {folder / "link.m4a", 1, "Choose a different file for the clip so the original recording is preserved."},
        {folder / "hard-link.m4a", 1, "Choose a different file for the clip so the original recording is preserved."},
        {folder / "." / recording.filename(), 1,
         "Choose a different file for the clip so the original recording is preserved."},
        {existing, 25, "This passage is outside the saved recording."},
        {existing, 21, "This passage is outside the saved recording."},
    };
    for (const Case& c : cases) {
        const std::expected<void, ClipError> cut = clips.cut(recording, c.start, c.start + 2, 2, c.destination);
        ASSERT_FALSE(cut) << c.destination;
        EXPECT_EQ(cut.error().message(), c.sentence);
    }
    EXPECT_EQ(test::readFile(recording), original);
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());

    // Recordings that give no clip: no file, and the existing one stays.
    const fs::path broken = folder / "system-run-002.m4a";
    test::writeFile(broken, "not audio");
    const fs::path silentFilm = folder / "film.mp4";
    test::toolOutput("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=duration=3:size=64x64",
                                "-c:v", "mpeg4", silentFilm.string()});
    ASSERT_TRUE(fs::exists(silentFilm));
    struct Source {
        fs::path recording;
        std::string sentence;
    };
    const Source sources[] = {
        {broken, "The audio export did not produce a complete file. The existing file was kept."},
        {silentFilm, "This computer could not prepare an audio export for this recording."},
    };
    for (const Source& source : sources) {
        const std::expected<void, ClipError> cut = clips.cut(source.recording, 1, 3, 2, existing);
        ASSERT_FALSE(cut) << source.recording;
        EXPECT_EQ(cut.error().message(), source.sentence);
    }
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ClipExportTest, aCutAcrossAFragmentBoundaryMeetsItsRangeWithinAFrame) {
    // 3 s to 8 s crosses the fragment that starts at 5 s; the tone starts at 4 s, 1 s into the clip.
    const fs::path clip = folder / "boundary.m4a";
    const double toneStarts = soundStartsAt(recording);
    ASSERT_NEAR(toneStarts, 4.0, 2 * aFrame);
    ASSERT_TRUE(clips.cut(recording, 3, 8, 0, clip));
    EXPECT_NEAR(durationOf(clip), 5.0 + lead, aFrame / 4);
    EXPECT_NEAR(soundStartsAt(clip), toneStarts - 3 + lead, aFrame / 4);

    // Padding past the recording's end stops with it; from its start the clip begins with it.
    ASSERT_TRUE(clips.cut(recording, 12.5, 19, 3, clip));
    EXPECT_NEAR(durationOf(clip), durationOf(recording) - 9.5 + lead, aFrame / 4);
    ASSERT_TRUE(clips.cut(recording, 0.5, 6, 1, clip));
    EXPECT_NEAR(durationOf(clip), 7.0 + lead, aFrame / 4);
    EXPECT_NEAR(soundStartsAt(clip), toneStarts + lead, aFrame / 4);
}

TEST_F(ClipExportTest, anImportedM4AAndAnADTSStreamAreCutAsPrecisely) {
    struct Case {
        const char* name;
        std::vector<std::string> container;
    };
    const Case cases[] = {
        {"imported.m4a", {"-f", "mp4"}},  // its index at the end, the encoder's delay in an edit list
        {"stream.aac", {"-f", "adts"}},
    };
    for (const Case& c : cases) {
        const fs::path source = folder / c.name;
        record(source, "sine=frequency=440:duration=20", c.container);
        const fs::path clip = folder / "clip.m4a";
        ASSERT_TRUE(clips.cut(source, 3, 8, 0, clip)) << c.name;
        EXPECT_NEAR(durationOf(clip), 5.0 + lead, aFrame / 4) << c.name;
        EXPECT_NEAR(soundStartsAt(clip), soundStartsAt(source) - 3 + lead, aFrame / 4) << c.name;
    }
}

TEST_F(ClipExportTest, aRecordingReplacedSinceItWasChosenIsRefused) {
    const std::expected<ClipExport::Source, ClipError> chosen = clips.source(recording);
    ASSERT_TRUE(chosen);
    const fs::path existing = folder / "keep.m4a";
    test::writeFile(existing, "an earlier export");
    // Another recording takes the chosen one's name, as a restore or a second capture might.
    const fs::path other = folder / "other.m4a";
    record(other, "sine=frequency=880:duration=20");
    fs::rename(other, recording);

    const std::expected<void, ClipError> cut = clips.cut(*chosen, 5, 8, 2, existing);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().message(), "The recording was replaced after this passage was chosen, so no clip was made.");
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());

    // Chosen again, the new recording is cut.
    const std::expected<ClipExport::Source, ClipError> again = clips.source(recording);
    ASSERT_TRUE(again);
    ASSERT_TRUE(clips.cut(*again, 5, 8, 2, existing));
    EXPECT_NEAR(durationOf(existing), 7.0, aFrame);
}

TEST_F(ClipExportTest, aCutThatFailsWhileWritingLeavesNothing) {
    const fs::path existing = folder / "keep.m4a";
    test::writeFile(existing, "an earlier export");
    // Files may grow no larger than 4 KiB: the clip's writes fail partway.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::expected<void, ClipError> cut = clips.cut(recording, 1, 19, 0, existing);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().message(), "Nolt could not write to a file: File too large.");
    EXPECT_EQ(test::readFile(existing), "an earlier export");
    EXPECT_TRUE(leftovers().empty());

    // A folder that is not there makes no clip and leaves nothing either.
    const std::expected<void, ClipError> nowhere = clips.cut(recording, 1, 3, 0, folder / "gone" / "clip.m4a");
    ASSERT_FALSE(nowhere);
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

}  // namespace
}  // namespace nolt
