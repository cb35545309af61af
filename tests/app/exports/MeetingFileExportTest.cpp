// A meeting's Word and subtitle files against their readers: pandoc reads the Word document
// back, ffprobe reads the SRT and WebVTT subtitles and ffmpeg each cue's speaker; passages of
// invalid timing write nothing and leave an earlier file; and the paper each region gets.
#include <gtest/gtest.h>

#include <sstream>

#include "app/exports/MeetingFileExport.h"
#include "core/speakers/SpeakerVoice.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// The forms these tests write are none of them PDF.
struct NoPDFWriter final : PDFWriter {
    // Any call fails with this text, so an export that took the PDF path by mistake would show up
    // as a failed write instead of passing as an empty success.
    std::expected<void, std::string> writePDF(const MeetingExportDocument&, const std::filesystem::path&, PDFPageSize,
                                              const std::string&) override {
        return std::unexpected(std::string("No PDF here."));
    }
};

class MeetingFileExportTest : public ::testing::Test {
protected:
    NoPDFWriter noPDF;
    // Gives the test a finished meeting with one microphone track and two passages. Tests then add
    // to it or spoil it before they write, so each test's expectations start from these two cues.
    void SetUp() override {
        meeting.title = "Weekly sync";
        meeting.startedAt = Timestamp::fromUnixSeconds(1714550400);
        meeting.state = Meeting::State::ready;
        meeting.enhancedNotes = "## Summary\n\n- Ship the beta on Friday.\n";
        AudioArtifact mic;
        mic.source = AudioArtifact::Source::microphone;
        mic.relativePath = "audio/mic.m4a";
        meeting.audio.push_back(mic);
        // Each pair is a start and its text, and the end is set three seconds later. The passages
        // therefore run from 1 to 4 and from 5.5 to 8.5 and never overlap.
        for (const auto& [start, text] :
             {std::pair{1.0, "We ship the beta on Friday."}, std::pair{5.5, "Dana writes the notes."}}) {
            TranscriptSegment passage;
            // The id ties the passage to its track, and the source is copied from the same track
            // so that the two cannot disagree.
            passage.audioArtifactID = mic.id;
            passage.source = mic.source;
            passage.startSeconds = start;
            passage.endSeconds = start + 3;
            passage.text = text;
            meeting.transcriptSegments.push_back(passage);
        }
    }

    // Writes the meeting with no name for the user and with the transcript included. A failure
    // comes back as its text, so a test can compare the message as well as the outcome.
    std::expected<void, std::string> write(MeetingExportFormat format, const fs::path& destination) {
        const MeetingExport::Options options{
            .dateText = "Wednesday, May 1, 2024", .yourName = std::nullopt, .includeTranscript = true};
        return MeetingFileExport::write(meeting, format, options, destination,
                                        {.files = files, .pdf = noPDF, .pageSize = {}, .exportedAt = exportedAt});
    }

    // GoogleTest builds a new fixture for each test, so every test begins with its own folder and
    // can demand the exact list of files in it.
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    Meeting meeting{Timestamp::fromUnixSeconds(1714550000)};
    // The second is even on purpose for the check of the part dates: ZIP stores seconds in steps
    // of two, so 6 survives the round trip, while a 7 would have to be read back as another
    // number.
    CivilTime exportedAt{.year = 2026, .month = 12, .day = 29, .hour = 9, .minute = 41, .second = 6};
};

TEST_F(MeetingFileExportTest, PandocReadsTheWordDocumentBack) {
    const fs::path docx = folder / "2024-05-01 Weekly sync.docx";
    // With a file already at the destination, the export has to replace it. If the old plain text
    // stayed, pandoc could not read it as a Word document.
    test::writeFile(docx, "an older document");
    ASSERT_TRUE(write(MeetingExportFormat::docx, docx));
    // The standalone option makes pandoc print the document's metadata too, which is where it puts
    // a title that it takes out of the body.
    const std::string text = test::toolOutput("pandoc", {"-s", "-f", "docx", "-t", "markdown", docx.string()});
    for (const char* expected : {"Weekly sync", "Wednesday, May 1, 2024", "Ship the beta on Friday.", "Transcript",
                                 "We ship the beta on Friday."}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
    // The listing shows whatever lies beside the document, so a temporary file left over from
    // replacing the old one would make the comparison fail.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"2024-05-01 Weekly sync.docx"});
    // Each part is dated the moment of the export.
    const std::string dates = test::toolOutput(
        "python3",
        {"-c", "import sys, zipfile\nprint({entry.date_time for entry in zipfile.ZipFile(sys.argv[1]).infolist()})",
         docx.string()});
    // The Python code collects the dates in a set, so any number of parts with the same date print
    // as one tuple. A single part with another date would add a second tuple and fail the check.
    EXPECT_EQ(dates, "{(2026, 12, 29, 9, 41, 6)}\n");
}

TEST_F(MeetingFileExportTest, FfprobeReadsBothSubtitleKinds) {
    const struct {
        MeetingExportFormat format;
        const char* codec;
    } cases[] = {{MeetingExportFormat::srt, "subrip"}, {MeetingExportFormat::vtt, "webvtt"}};
    for (const auto& c : cases) {
        // The name takes the format's own extension, so the two rounds write subtitles.srt and
        // subtitles.vtt and neither replaces the other.
        const fs::path file = folder / ("subtitles." + std::string(MeetingExportFormats::extension(c.format)));
        ASSERT_TRUE(write(c.format, file));
        // These output options drop the section wrappers and the key, leaving one bare value per
        // stream. The comparison thus also fails if the file holds a second stream.
        EXPECT_EQ(test::toolOutput("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of",
                                               "default=noprint_wrappers=1:nokey=1", file.string()}),
                  std::string(c.codec) + "\n");
        const std::string packets =
            test::toolOutput("ffprobe", {"-v", "error", "-show_entries", "packet=pts_time", "-of",
                                         "default=noprint_wrappers=1:nokey=1", file.string()});
        // One packet per cue, at the passage's start: 1.0 and 5.5 print with six decimals. The
        // ends of the cues are not part of this check.
        EXPECT_EQ(packets, "1.000000\n5.500000\n") << file;
    }
}

// Each cue names its speaker as the roster tells them apart: the person's own lines by the name
// they gave, a named or detected voice by its name, and never a generic track label or an
// uncertain passage. FFmpeg reads the names back from both files.
TEST_F(MeetingFileExportTest, EachCueCarriesTheRostersDistinctNameAsFFmpegReadsIt) {
    // Together with the microphone track from the setup, the meeting now has all three sources the
    // naming is checked for: own lines, a call and an imported file.
    const AudioArtifact call{.source = AudioArtifact::Source::system, .relativePath = "audio/call.m4a"};
    const AudioArtifact imported{.source = AudioArtifact::Source::imported, .relativePath = "audio/imported.m4a"};
    meeting.audio.insert(meeting.audio.end(), {call, imported});
    // Passages added here last two seconds, which decides how they overlap the speaker turns
    // below. The calls run in order of time, the order in which the expected cues are listed.
    const auto passage = [&](const AudioArtifact& track, double start, const char* text) {
        meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = track.id,
                                                               .source = track.source,
                                                               .startSeconds = start,
                                                               .endSeconds = start + 2,
                                                               .text = text});
    };
    passage(call, 10, "Peter speaks.");
    passage(call, 13, "A second voice.");
    // This passage runs from 16 to 18. In it the first voice holds 16 to 16.5 and the second 16.5
    // to 17, half a second each, so neither leads and the cue is expected without a name.
    passage(call, 16, "Nobody clear.");
    passage(imported, 20, "From the file.");
    // Only the call track has an analysis. The passage at 10 lies inside the turn of S1 and the
    // one at 13 inside that of S2, while the imported track has no turns and its cue stays plain.
    meeting.speakerAnalyses = {
        SpeakerAnalysis{.audioArtifactID = call.id,
                        .engine = "offlineVBx",
                        .analyzedAt = Timestamp(10),
                        .turns = {{"S1", 10, 12}, {"S2", 13, 15}, {"S1", 16, 16.5}, {"S2", 16.5, 17}}}};
    // Only S1 is tied to a named speaker, through a key made of the track's id and the voice's
    // label. S2 has no such entry and is expected under its numbered name.
    meeting.speakers = {
        MeetingSpeaker{.id = UUID::random(), .name = "Peter Hall", .voices = {SpeakerVoice::voice(call.id, "S1")}}};
    // The cases differ only in the user's name. It changes the first two cues, which come from the
    // microphone, and must leave the four others as they are.
    const struct {
        std::optional<std::string> yourName;
        std::vector<std::string> srt;  // each cue's text line
        // WebVTT marks the speaker with a voice tag around the text, where SRT has the name and a
        // colon in front of it.
        std::vector<std::string> vtt;
    } cases[] = {
        {std::nullopt,
         {"We ship the beta on Friday.", "Dana writes the notes.", "Peter Hall: Peter speaks.",
          "Speaker 2: A second voice.", "Nobody clear.", "From the file."},
         {"We ship the beta on Friday.", "Dana writes the notes.", "<v Peter Hall>Peter speaks.</v>",
          "<v Speaker 2>A second voice.</v>", "Nobody clear.", "From the file."}},
        {"Maya",
         {"Maya: We ship the beta on Friday.", "Maya: Dana writes the notes.", "Peter Hall: Peter speaks.",
          "Speaker 2: A second voice.", "Nobody clear.", "From the file."},
         {"<v Maya>We ship the beta on Friday.</v>", "<v Maya>Dana writes the notes.</v>",
          "<v Peter Hall>Peter speaks.</v>", "<v Speaker 2>A second voice.</v>", "Nobody clear.", "From the file."}},
    };
    for (const auto& c : cases) {
        // The second case writes to the same two paths as the first, so its result also depends on
        // the earlier file being replaced.
        for (const MeetingExportFormat format : {MeetingExportFormat::srt, MeetingExportFormat::vtt}) {
            const std::string extension(MeetingExportFormats::extension(format));
            const fs::path file = folder / ("speakers." + extension);
            const MeetingExport::Options options{.dateText = "", .yourName = c.yourName, .includeTranscript = true};
            ASSERT_TRUE(
                MeetingFileExport::write(meeting, format, options, file,
                                         {.files = files, .pdf = noPDF, .pageSize = {}, .exportedAt = exportedAt}));
            // FFmpeg's own demuxer, its cues copied out unchanged, one text line after each timing line.
            const std::string read =
                test::toolOutput("ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-c:s", "copy", "-f",
                                            extension == "srt" ? "srt" : "webvtt", "-"});
            std::vector<std::string> texts;
            std::istringstream lines(read);
            // The loop's last step keeps the line just handled, so each line is judged by the one
            // before it. Only the first text line after a timing line is collected, which is
            // enough for these one-line cues.
            for (std::string line, previous; std::getline(lines, line); previous = line) {
                if (previous.find(" --> ") != std::string::npos) texts.push_back(line);
            }
            EXPECT_EQ(texts, format == MeetingExportFormat::srt ? c.srt : c.vtt)
                << c.yourName.value_or("(no name)") << "\n"
                << read;
        }
    }
}

TEST_F(MeetingFileExportTest, InvalidTimingWritesNothingAndKeepsTheEarlierFile) {
    const fs::path srt = folder / "subtitles.srt";
    test::writeFile(srt, "earlier");
    // The last passage now starts at 5.5 and ends at -1. The first one is still valid, so the test
    // shows that one bad passage stops the whole file, not just its own cue.
    meeting.transcriptSegments.back().endSeconds = -1;
    const std::expected<void, std::string> written = write(MeetingExportFormat::srt, srt);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(),
              "Some transcript passages have unavailable or invalid timing. Review their times before "
              "exporting subtitles. No subtitle file was written.");
    // The old content must be intact after the failure, so the timing has to be checked before
    // anything at the destination is touched.
    EXPECT_EQ(test::readFile(srt), "earlier");
}

TEST(PDFPageSizes, RegionsThatUseLetterGetItAndOthersA4) {
    // An unknown region falls on the letter side too: the choice is not simply a test for one
    // country.
    for (const char* region : {"", "US", "MX", "PR", "BZ", "CA"})
        EXPECT_EQ(PDFPageSize::preferred(region), PDFPageSize::letter()) << region;
    for (const char* region : {"GB", "DE", "JP"})
        EXPECT_EQ(PDFPageSize::preferred(region), PDFPageSize::a4()) << region;
}

}  // namespace
}  // namespace nolt
