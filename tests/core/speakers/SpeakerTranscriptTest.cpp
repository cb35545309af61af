// What the note writer receives: the edited transcript, the generated one, or the labelled
// lines under the speaker-names paragraph once someone is named.
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerTranscript.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nolt {
namespace {

using test::kMicrophone;
using test::kSystem;
using test::numbered;
using test::recordingOf;
using test::segmentOf;
using test::voiceOf;

// Shared zero of the meeting clock. Expected labels count from here, so only offsets from it
// matter, not its value.
const Timestamp kStart(794'000'000);

// Must match the writer's paragraph character for character, since the tests compare whole
// strings. `names` is the finished list, such as "Dana, Ana", and the closing blank line separates
// it from the first labelled line.
std::string preamble(std::string_view names) {
    return "SPEAKER NAMES (set by the person for this meeting; " + std::string(names) +
           "). A line's label says who spoke it; \"Speaker uncertain\" means nobody is sure. A label alone never "
           "makes someone the owner of a task: name an owner only when the spoken words or rough notes state "
           "it.\n\n";
}

// A call of two tracks; the call track starts 60 s after the microphone and the meeting.
struct Call {
    Meeting meeting;
    AudioArtifact mic = recordingOf(kMicrophone, "microphone");
    AudioArtifact call = recordingOf(kSystem, "system");

    // The recording times are set before the two artifacts are copied into `meeting.audio`;
    // changing `mic` or `call` afterwards would not reach the meeting. The 60 s gap makes second
    // 10 of the call 01:10 in the transcript.
    Call() {
        meeting.startedAt = kStart;
        mic.recordedAt = kStart;
        call.recordedAt = kStart + 60;
        meeting.audio = {mic, call};
        meeting.generatedTranscript = "generated";
    }

    // Times are seconds on the recording's own clock. Passages are stored in call order, which
    // tests may use to index them or to check sorting.
    void say(const AudioArtifact& recording, double start, double end, std::string text) {
        meeting.transcriptSegments.push_back(segmentOf(recording, start, end, std::move(text)));
    }
};

TEST(SpeakerTranscriptTest, WithoutNamedSpeakersTheWriterGetsTheStoredTranscript) {
    struct Case {
        std::string name;
        std::function<void(Call&)> setUp;
        std::optional<std::string> yourName;
        std::string expected;
    };
    // An edited transcript wins by being present, not by having text, so "" is returned instead of
    // "generated". Without edits, labelling needs both passages and someone named, and the user
    // alone in the roster is not enough.
    const std::vector<Case> cases = {
        {"an edited transcript, even with named speakers",
         [](Call& c) {
             c.say(c.call, 0, 5, "Hello.");
             c.meeting.speakers = {{numbered(1), "Ana", {"others"}}};
             c.meeting.transcriptEdits = "edited";
         },
         "Dana", "edited"},
        {"an empty edited transcript",
         [](Call& c) {
             c.say(c.call, 0, 5, "Hello.");
             c.meeting.transcriptEdits = "";
         },
         "Dana", ""},
        {"no passages",
         [](Call& c) {
             c.meeting.speakers = {{numbered(1), "Ana", {"others"}}};
         },
         "Dana", "generated"},
        {"nobody named", [](Call& c) { c.say(c.call, 0, 5, "Hello."); }, std::nullopt, "generated"},
        {"only the user, alone in the roster", [](Call& c) { c.say(c.mic, 0, 5, "Hello."); }, "Dana", "generated"},
    };
    for (const Case& c : cases) {
        // A fresh call for each case keeps one case's edits, people or passages from leaking into
        // the next.
        Call call;
        c.setUp(call);
        EXPECT_EQ(SpeakerTranscript::writerTranscript(call.meeting, c.yourName), c.expected) << c.name;
    }
}

// Passages are added out of order to prove the sort uses the meeting clock: the call's second 0
// becomes 60 and follows the microphone's 59.99. Labels drop fractions instead of rounding, so
// 59.99 shows 00:59 and 3725.9 (3600 + 120 + 5.9) shows 1:02:05. Text is trimmed, and the last
// line has no newline.
TEST(SpeakerTranscriptTest, NamedSpeakersLabelEveryLineInMeetingTimeOrder) {
    Call c;
    c.say(c.call, 0, 4, "  We ship on Friday.\n");  // 60 s on the meeting clock
    c.say(c.mic, 3725.9, 3727, "Noted.");           // 1:02:05
    c.say(c.mic, 59.99, 61, "Sounds good.");        // 00:59
    c.say(c.call, 10, 10.5, "Maybe.");              // too short to be sure
    c.say(c.call, 20, 25, " \n ");                  // blank: left out
    // NaN has no place on the clock, yet the passage must be kept, with "Time unavailable" in
    // place of a time.
    c.say(c.call, std::numeric_limits<double>::quiet_NaN(), 1, "When?");
    // The turn runs to 11 s and so covers "Maybe." completely; that line is uncertain because of
    // its 0.5 s length, not for want of a turn.
    c.meeting.speakerAnalyses = {test::analysisOf(kSystem, {{"S1", 0, 11}})};
    c.meeting.speakers = {{numbered(1), "Ana", {voiceOf(kSystem, "S1")}}};
    EXPECT_EQ(SpeakerTranscript::writerTranscript(c.meeting, "Dana"), preamble("Dana, Ana") +
                                                                          "[00:59 Dana] Sounds good.\n"
                                                                          "[01:00 Ana] We ship on Friday.\n"
                                                                          "[01:10 Speaker uncertain] Maybe.\n"
                                                                          "[1:02:05 Dana] Noted.\n"
                                                                          "[Time unavailable Speaker uncertain] When?");
}

// Counterpart of the case where the user is alone: one call passage is enough to switch to
// labelled lines. The unnamed side appears as "Them" on its line but is left out of the preamble's
// names.
TEST(SpeakerTranscriptTest, TheUserCountsOnceAnotherSpeakerIsThere) {
    Call c;
    c.say(c.mic, 0, 2, "Hi.");
    c.say(c.call, 0, 2, "Hello.");
    EXPECT_EQ(SpeakerTranscript::writerTranscript(c.meeting, "Dana"),
              preamble("Dana") + "[00:00 Dana] Hi.\n[01:00 Them] Hello.");
}

// A blank passage still counts as a passage, so the result is not "generated"; it just adds no
// line after the preamble.
TEST(SpeakerTranscriptTest, OnlyBlankPassagesLeaveThePreambleAlone) {
    Call c;
    c.say(c.call, 0, 2, "   ");
    c.meeting.speakers = {{numbered(1), "Ana", {"others"}}};
    EXPECT_EQ(SpeakerTranscript::writerTranscript(c.meeting, std::nullopt), preamble("Ana"));
}

TEST(SpeakerTranscriptTest, DistinctNameIsTheRostersOwn) {
    Call c;
    c.say(c.call, 0, 2, "Hello.");
    c.say(c.mic, 0, 2, "Hi.");
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(c.meeting, "Dana");
    // Ids from `say` are random, so both lookups must use the id stored in the segment.
    for (const TranscriptSegment& segment : c.meeting.transcriptSegments) {
        EXPECT_EQ(SpeakerTranscript::distinctName(segment.id, roster), roster.distinctName(segment.id));
    }
    EXPECT_EQ(SpeakerTranscript::distinctName(c.meeting.transcriptSegments[1].id, roster), "Dana");
    // The first passage is the call's. Nobody is named there, so the result is empty and not a
    // generic label such as "Them".
    EXPECT_EQ(SpeakerTranscript::distinctName(c.meeting.transcriptSegments[0].id, roster), std::nullopt);
}

}  // namespace
}  // namespace nolt
