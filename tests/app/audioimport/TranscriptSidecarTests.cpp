// Transcripts that come with an imported recording: which file beside it is chosen, how SRT,
// WebVTT and plain text read, the encodings and line ends accepted, and the files refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "app/audioimport/TranscriptSidecar.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace TranscriptSidecar;

struct FindCase {
    std::vector<std::string> candidates;
    // No value means that none of the candidates may be chosen.
    std::optional<std::string> chosen;
};

class TranscriptSidecarFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(TranscriptSidecarFindTest, ChoosesTheBestFileNamedLikeTheRecordingInItsFolder) {
    std::vector<fs::path> candidates;
    for (const std::string& name : GetParam().candidates) candidates.push_back(fs::path("/rec") / name);
    // The recording is the same for every case, so only the candidate names vary. The path comes
    // back as it was listed, with its own case and any "./", because callers have to open that
    // very file.
    std::optional<fs::path> found = find("/rec/Team Sync.m4a", candidates);
    if (!GetParam().chosen) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    EXPECT_EQ(found, fs::path("/rec") / *GetParam().chosen);
}

// SRT is preferred to WebVTT and WebVTT to plain text, whatever the listing order. Case is
// ignored, and the word "transcript" may follow the name after a space, dash, underscore or dot.
// Refused are a file in another folder, further words after "transcript", the recording's own
// extension left inside the name, and an unknown extension.
INSTANTIATE_TEST_SUITE_P(
    Candidates, TranscriptSidecarFindTest,
    ::testing::Values(FindCase{{"Team Sync.txt", "Team Sync - Transcript.vtt", "team sync.SRT"}, "team sync.SRT"},
                      FindCase{{"Team Sync.txt", "Team Sync - Transcript.vtt"}, "Team Sync - Transcript.vtt"},
                      FindCase{{"Team Sync.txt"}, "Team Sync.txt"},
                      FindCase{{"../other/Team Sync.srt", "Team Sync transcript final.srt", "Team Sync.m4a.srt",
                                "Team Sync.doc"},
                               std::nullopt},
                      FindCase{{"team sync_transcript.srt"}, "team sync_transcript.srt"},
                      FindCase{{"TEAM SYNC.TRANSCRIPT.srt", "Team Sync.srt"}, "TEAM SYNC.TRANSCRIPT.srt"},
                      FindCase{{"./Team Sync transcript.vtt"}, "./Team Sync transcript.vtt"}));

TEST(TranscriptSidecarTest, ReadsSRTCuesWithTimesWithAndWithoutHours) {
    // Only the first two cues survive. 01:02.5 has no hours and reads as 60 + 2.5 = 62.5 seconds,
    // and the text after the end time of that cue is ignored. Cue 3 has a time of one piece and
    // cue 4 times of four pieces, so both are dropped, as are the block without a timing line and
    // cue 5, which has no text.
    const TranscriptionResult result = parse(
        "1\n00:00:01,000 --> 00:00:04,000\nHello\nthere\n\n2\n01:02.5 --> 01:03 X1:10\nSecond\n\n"
        "3\n1.5 --> 00:00:09,000\nOne piece\n\n4\n0:0:0:1 --> 0:0:0:2\nFour pieces\n\nno timing here\n\n"
        "5\n00:00:10 --> 00:00:11\n",
        Format::srt);
    ASSERT_EQ(result.timedSpans.size(), 2u);
    EXPECT_EQ(result.timedSpans[0].startSeconds, 1.0);
    EXPECT_EQ(result.timedSpans[0].endSeconds, 4.0);
    EXPECT_EQ(result.timedSpans[0].text, "Hello there");
    EXPECT_EQ(result.timedSpans[1].startSeconds, 62.5);
    EXPECT_EQ(result.timedSpans[1].endSeconds, 63.0);
    // Lines within a cue are joined by a space, but cues by a line break, so the full text has one
    // line per cue.
    EXPECT_EQ(result.text, "Hello there\nSecond");
    EXPECT_FALSE(result.language.has_value());
    EXPECT_FALSE(result.boostedTerms.has_value());
}

TEST(TranscriptSidecarTest, ReadsWebVTTVoicesTagsReferencesAndBackwardTimes) {
    // The byte order mark and the CRLF line ends must not hide the header or the blank lines
    // between blocks. The NOTE block gives no cue, the settings after the end time are ignored,
    // and "intro" is a cue identifier, not text. Carl's cue names a speaker but says nothing, so
    // it is dropped and two spans remain.
    const TranscriptionResult result = parse(
        "\xEF\xBB\xBFWEBVTT\r\n\r\nNOTE a comment\r\n\r\n00:01.000 --> 00:04.000 align:start position:10%\r\n"
        "<v Ana>Hi &amp; welcome</v>\r\n\r\nintro\r\n00:05.000 --> 00:03.000\r\n<v.loud Bob Smith><i>Back</i> "
        "&amp;lt;</v>\r\n\r\n00:06.000 --> 00:07.000\r\n<v Carl></v>\r\n",
        Format::vtt);
    ASSERT_EQ(result.timedSpans.size(), 2u);
    EXPECT_EQ(result.timedSpans[0].text, "Ana: Hi & welcome");
    EXPECT_EQ(result.timedSpans[0].startSeconds, 1.0);
    EXPECT_EQ(result.timedSpans[0].endSeconds, 4.0);
    // References are decoded once only: "&amp;lt;" becomes "&lt;" and must not turn into "<" in a
    // second pass. The class "loud" on the voice tag is not part of the speaker's name.
    EXPECT_EQ(result.timedSpans[1].text, "Bob Smith: Back &lt;");
    // The cue runs from 5 to 3 seconds. The end is raised to the start, giving a span of zero
    // length, so the text is kept and no span ends before it begins.
    EXPECT_EQ(result.timedSpans[1].endSeconds, 5.0);
    // A voice tag without a name gives no speaker, rather than an empty one.
    EXPECT_EQ(voiceName("<v>"), std::nullopt);
    EXPECT_EQ(cleanVTT("  <b>bold</b> &quot;x&quot; &#39;y&#39;&nbsp;"), "bold \"x\" 'y'");
}

TEST(TranscriptSidecarTest, PlainTextIsTrimmedAtBothEndsOnly) {
    const TranscriptionResult result = parse("  Hello\n\nWorld  ", Format::text);
    // The blank line between the paragraphs stays, since only the outer spaces go.
    EXPECT_EQ(result.text, "Hello\n\nWorld");
    EXPECT_TRUE(result.timedSpans.empty());
}

TEST(TranscriptSidecarTest, LoadsEveryEncodingAndRefusesUnusableFiles) {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    // "Grüße" as UTF-16 little-endian with its mark, and as Latin-1 (not valid UTF-8 or UTF-16).
    test::writeFile(folder / "wide.txt", std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0"
                                                     "e\0",
                                                     12));
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "e" is one.
    test::writeFile(folder / "latin.txt",
                    "Gr\xFC\xDF"
                    "e!");
    // This file and the next can be read but hold no cue: one is a bare header, the other has no
    // timing line. Both must be reported as empty, not as unreadable.
    test::writeFile(folder / "header.vtt", "WEBVTT\n\n");
    test::writeFile(folder / "nocues.srt", "1\nhello\n");
    // The content is plain text, so it is the extension alone that gets this file refused.
    test::writeFile(folder / "notes.doc", "text");

    auto wide = load(folder / "wide.txt", disk);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->first.text, "Grüße");
    EXPECT_EQ(wide->second, Format::text);
    auto latin = load(folder / "latin.txt", disk);
    ASSERT_TRUE(latin.has_value());
    EXPECT_EQ(latin->first.text, "Grüße!");

    EXPECT_EQ(load(folder / "header.vtt", disk).error(), (SidecarError{SidecarError::Kind::empty, "header.vtt"}));
    // The file name stands between the Unicode marks U+2068 and U+2069, which isolate its writing
    // direction, so a right-to-left name can't reorder the sentence around it.
    EXPECT_EQ(load(folder / "nocues.srt", disk).error().message(),
              "The transcript \u2068nocues.srt\u2069 has no text.");
    EXPECT_EQ(load(folder / "notes.doc", disk).error().message(),
              "Nolt couldn't read the transcript \u2068notes.doc\u2069.");
    // A missing file gives an error value of the same kind as an unsupported one.
    EXPECT_EQ(load(folder / "missing.srt", disk).error().kind, SidecarError::Kind::unreadable);
}

TEST(TranscriptSidecarTest, RefusesAHugeFileByItsSizeBeforeReadingIt) {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    // 2 GB without a block on disk: refused by its size, never read into memory.
    const int descriptor = ::open((folder / "huge.srt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0);
    // Growing the empty file this way sets its size without writing data, so the test stays quick
    // and needs hardly any disk space.
    ASSERT_EQ(::ftruncate(descriptor, 2'000'000'000), 0);
    ::close(descriptor);
    // The kind is unreadable, not empty, so the size limit shares its error with a missing file.
    EXPECT_EQ(load(folder / "huge.srt", disk).error(), (SidecarError{SidecarError::Kind::unreadable, "huge.srt"}));
}

TEST(TranscriptSidecarTest, TheProvidedChoiceReadsAsStored) {
    const ModelChoice choice = providedChoice(Format::text);
    // The model field holds the format's stored name, so the format can be recovered from a saved
    // choice.
    EXPECT_EQ(choice.model, "text");
    EXPECT_EQ(choice.providerName(), "Provided transcript");
    // The provider is not one of the known ones, so its name is also reported as the unknown
    // provider.
    EXPECT_EQ(choice.unknownProvider(), "Provided transcript");
    // Stored names are not file extensions: plain text is stored as "text", so "txt" is not
    // recognised, while for WebVTT the two happen to be the same.
    EXPECT_EQ(formatFromRawValue("txt"), std::nullopt);
    EXPECT_EQ(formatFromRawValue("vtt"), Format::vtt);
}

}  // namespace
}  // namespace nolt
