// Subtitles of a whole meeting: passages in meeting-clock order, speaker names, and the
// timing check that refuses the export as a whole.
#include "core/transcript/TranscriptSubtitles.h"

#include "TranscriptTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace nolt {
namespace {

using test::passage;
using test::recording;
using TranscriptSubtitles::Cue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gives no name for any passage, so cues come out without a speaker.
const TranscriptSubtitles::SpeakerName kNoNames = [](const UUID&) { return std::optional<std::string>(); };

TEST(MeetingSubtitles, BuildsCuesInMeetingClockOrderWithSpeakerNames) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone, 0, 0.0);
    // The call recording starts 30 s into the meeting, so its passage at 2-4 lands at 32-34 and
    // comes before the microphone passage at 40, although it is stored after it.
    const AudioArtifact call = recording(AudioArtifact::Source::system, 0, 30.0);
    Meeting meeting = test::meetingWith({mic, call});
    // Four passages give three cues, because the one with only white space is left out.
    meeting.transcriptSegments = {passage(mic, 40, 42, "Later words."), passage(call, 2, 4, "Earlier <words>."),
                                  passage(mic, 50, 50, "Instant."), passage(mic, 45, 46, " \n ")};
    // The name belongs to one passage's identifier, so the other cues must come out without a
    // speaker.
    const UUID named = meeting.transcriptSegments[1].id;
    const TranscriptSubtitles::SpeakerName names = [&](const UUID& id) {
        return id == named ? std::optional<std::string>("Ana & Bo") : std::nullopt;
    };
    EXPECT_EQ(TranscriptSubtitles::cues(meeting, names),
              (std::vector<Cue>{{32, 34, "Ana & Bo", {"Earlier <words>."}},
                                {40, 42, {}, {"Later words."}},
                                {50, 51, {}, {"Instant."}}}));  // an instant lasts one second
    // SRT puts the name before the text with a colon and leaves & and angle brackets as they are.
    // Milliseconds follow a comma, and a blank line stands between blocks but not after the last.
    EXPECT_EQ(TranscriptSubtitles::srt(meeting, names),
              "1\n00:00:32,000 --> 00:00:34,000\nAna & Bo: Earlier <words>.\n\n"
              "2\n00:00:40,000 --> 00:00:42,000\nLater words.\n\n"
              "3\n00:00:50,000 --> 00:00:51,000\nInstant.\n");
    // WebVTT puts the name in a voice tag, so &, < and > must be escaped in both name and text, or
    // they would read as markup. Milliseconds follow a point.
    EXPECT_EQ(TranscriptSubtitles::vtt(meeting, names),
              "WEBVTT\n\n1\n00:00:32.000 --> 00:00:34.000\n<v Ana &amp; Bo>Earlier &lt;words&gt;.</v>\n\n"
              "2\n00:00:40.000 --> 00:00:42.000\nLater words.\n\n"
              "3\n00:00:50.000 --> 00:00:51.000\nInstant.\n");

    // A meeting without passages is no error: SRT is empty, while WebVTT still needs its header
    // line.
    const Meeting empty = test::meetingWith({});
    EXPECT_EQ(TranscriptSubtitles::srt(empty, kNoNames), "");
    EXPECT_EQ(TranscriptSubtitles::vtt(empty, kNoNames), "WEBVTT\n");
}

TEST(MeetingSubtitles, RefusesTheWholeExportWhenAPassageCannotBePlaced) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone, 0, 0.0);
    struct Case {
        const char* name;
        double start;
        double end;
        const char* text;
        bool refused;
    };
    // The time 1e16 s is 1e19 ms, more than a signed 64-bit integer can hold (about 9.2e18). White
    // space is dropped before the timing check, so its backwards times do no harm. Equal start and
    // end are allowed, since such a cue is stretched to one second.
    const std::vector<Case> cases = {
        {"end before start", 5, 4, "words", true},
        {"start not a number", kNaN, 4, "words", true},
        {"infinite end", 1, kInfinity, "words", true},
        {"negative start", -1, 4, "words", true},
        {"beyond whole milliseconds", 1e16, 1e16 + 4, "words", true},
        {"only white space is not checked", 5, 4, " \n", false},
        {"end equal to start", 4, 4, "words", false},
    };
    for (const Case& c : cases) {
        Meeting meeting = test::meetingWith({mic});
        // The first passage is valid, so a refusal shows that one bad passage stops the whole
        // export instead of being skipped.
        meeting.transcriptSegments = {passage(mic, 0, 1, "fine"), passage(mic, c.start, c.end, c.text)};
        const auto srt = TranscriptSubtitles::srt(meeting, kNoNames);
        const auto vtt = TranscriptSubtitles::vtt(meeting, kNoNames);
        EXPECT_EQ(!srt.has_value(), c.refused) << c.name;
        EXPECT_EQ(!vtt.has_value(), c.refused) << c.name;
        // The error may be read only when there is no value.
        if (!srt) {
            EXPECT_EQ(srt.error(), TranscriptSubtitles::ExportError{});
        }
    }
}

}  // namespace
}  // namespace nolt
