// Subtitles named by the meeting's speaker roster: a cue carries its passage's distinct name,
// so named people and detected voices show and the generic track labels do not.
#include "core/speakers/SpeakerSubtitles.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::numbered;
using test::recordingOf;
using test::segmentOf;

// Builds one meeting with a microphone track and a call track, then checks the cue speakers
// directly and again as they appear in the SRT and VTT text.
TEST(SpeakerSubtitlesTest, CuesCarryTheRostersDistinctNames) {
    Meeting meeting;
    const AudioArtifact mic = recordingOf(numbered(0xA1), "microphone");
    const AudioArtifact call = recordingOf(numbered(0xA2), "system");
    meeting.audio = {mic, call};
    meeting.transcriptSegments = {segmentOf(mic, 0, 2, "Hi there."), segmentOf(call, 3, 5, "Hello."),
                                  segmentOf(call, 6, 8, "Who is this?"), segmentOf(call, 9, 9.2, "Hm.")};
    meeting.speakerAnalyses = {test::analysisOf(call.id, {{"S1", 3, 5}, {"S2", 6, 9.2}})};
    // Only S1 is tied to a person. S2 stays a detected voice, so its passage from 6 to 8 s is
    // expected as "Speaker 2".
    meeting.speakers = {{numbered(0xC1), "Ana", {test::voiceOf(call.id, "S1")}}};

    struct Case {
        std::optional<std::string> yourName;
        std::vector<std::optional<std::string>> speakers;
    };
    // The user's name changes only the microphone cue, which has no speaker without it. "Hm."
    // stays unnamed in both cases: it lies inside S2's turn but lasts just 0.2 s.
    const std::vector<Case> cases = {
        {std::nullopt, {std::nullopt, "Ana", "Speaker 2", std::nullopt}},
        {"Dana", {"Dana", "Ana", "Speaker 2", std::nullopt}},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<std::string>> speakers;
        for (const TranscriptSubtitles::Cue& cue : SpeakerSubtitles::cues(meeting, c.yourName)) {
            speakers.push_back(cue.speaker);
        }
        EXPECT_EQ(speakers, c.speakers) << c.yourName.value_or("(no name)");
    }
    EXPECT_EQ(SpeakerSubtitles::srt(meeting, "Dana"),
              "1\n00:00:00,000 --> 00:00:02,000\nDana: Hi there.\n\n"
              "2\n00:00:03,000 --> 00:00:05,000\nAna: Hello.\n\n"
              "3\n00:00:06,000 --> 00:00:08,000\nSpeaker 2: Who is this?\n\n"
              "4\n00:00:09,000 --> 00:00:09,200\nHm.\n");
    const std::expected<std::string, TranscriptSubtitles::ExportError> vtt =
        SpeakerSubtitles::vtt(meeting, std::nullopt);
    ASSERT_TRUE(vtt);
    EXPECT_NE(vtt->find("<v Ana>Hello.</v>"), std::string::npos);
    // The microphone cue has no name here, so its text must fill the line with no voice tag.
    EXPECT_NE(vtt->find("\nHi there.\n"), std::string::npos);

    // A negative start must fail the whole export, not drop or clamp that one cue.
    meeting.transcriptSegments[1].startSeconds = -1;
    EXPECT_FALSE(SpeakerSubtitles::srt(meeting, "Dana"));
}

}  // namespace
}  // namespace nolt
