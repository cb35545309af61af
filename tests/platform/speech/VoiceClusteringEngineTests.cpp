// Nolt's own diarization engine on a conversation of two espeak-ng voices: a lower male voice
// and a higher female one take turns, A B A, with short pauses between.
#include <gtest/gtest.h>

#include <map>

#include "AudioFixtures.h"
#include "core/files/PosixFileSystem.h"
#include "platform/speech/SpeechSamples.h"
#include "platform/speech/VoiceClusteringEngine.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

// A mono recording at 16 kHz with the truth to measure the engine against. The turns are in order
// on the clock of the samples, and the pauses between them belong to no turn.
struct Conversation {
    std::vector<float> samples;
    // Where each turn starts and ends, in seconds, and which voice speaks it.
    struct Turn {
        double start;
        double end;
        char voice;
    };
    std::vector<Turn> turns;
};

// A file that cannot be read fails the test but gives an empty vector, so the caller goes on;
// ASSERT_TRUE cannot be used in a function that returns a value.
std::vector<float> read(const std::filesystem::path& file) {
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    auto samples = SpeechSamples::read(opener, file, 16000);
    EXPECT_TRUE(samples.has_value());
    return samples.value_or(std::vector<float>{});
}

Conversation conversation(const test::TemporaryDirectory& folder) {
    const std::pair<char, std::string> lines[] = {
        {'A', "Good morning everyone, thanks for joining the planning meeting about the new release."},
        {'B', "Happy to be here. I reviewed the budget and the schedule looks tight but possible."},
        {'A', "Then let us agree on the first milestone before the end of this week."},
    };
    Conversation result;
    // 6400 zeros, which is 0.4 s. The multiplication has to come first, as 4 / 10 alone is 0 in
    // integers.
    const std::vector<float> pause(16000 * 4 / 10, 0.0f);
    int index = 0;
    for (const auto& [voice, text] : lines) {
        const std::filesystem::path wave = folder / ("line" + std::to_string(index++) + ".wav");
        // The voices differ in pitch, 35 against 70, in espeak-ng's voice variant and a little in
        // speed.
        if (voice == 'A') {
            test::runProgram("espeak-ng", {"-v", "en-us", "-p", "35", "-s", "160", "-w", wave.string(), text});
        } else {
            test::runProgram("espeak-ng", {"-v", "en-us+f3", "-p", "70", "-s", "170", "-w", wave.string(), text});
        }
        const std::vector<float> spoken = read(wave);
        // Taken before the line is appended, and the end before the pause is. If the first line
        // lasted 5 s, its turn would be 0 to 5 and the next would start at 5.4.
        const double start = static_cast<double>(result.samples.size()) / 16000;
        result.samples.insert(result.samples.end(), spoken.begin(), spoken.end());
        result.turns.push_back({start, static_cast<double>(result.samples.size()) / 16000, voice});
        result.samples.insert(result.samples.end(), pause.begin(), pause.end());
    }
    return result;
}

// The speaker that covers most of [start, end).
std::string mostOf(const std::vector<SpeakerSegment>& segments, double start, double end) {
    std::map<std::string, double> covered;
    for (const SpeakerSegment& segment : segments) {
        // Zero or negative where the two do not meet. For a turn from 5.4 to 10, a segment from 4
        // to 6 gives 6 - 5.4 = 0.6, and one from 1 to 3 gives 3 - 5.4 = -2.4, which is not
        // counted.
        const double overlap = std::min(end, segment.end) - std::max(start, segment.start);
        if (overlap > 0) covered[segment.speakerID] += overlap;
    }
    std::string best;
    for (const auto& [speaker, seconds] : covered) {
        // On a tie the speaker whose ID sorts first stays, and with no overlap at all the result
        // is empty, which matches no expected speaker.
        if (best.empty() || seconds > covered[best]) best = speaker;
    }
    return best;
}

TEST(VoiceClusteringEngine, TellsTwoVoicesApartAndKnowsTheFirstAgain) {
    test::TemporaryDirectory folder;
    const Conversation talk = conversation(folder);
    VoiceClusteringEngine engine;
    const std::vector<SpeakerSegment> segments = engine.diarize(talk.samples, std::stop_token());
    ASSERT_FALSE(segments.empty());

    const std::string first = mostOf(segments, talk.turns[0].start, talk.turns[0].end);
    const std::string second = mostOf(segments, talk.turns[1].start, talk.turns[1].end);
    const std::string third = mostOf(segments, talk.turns[2].start, talk.turns[2].end);
    // Speakers are expected to be numbered in the order in which they are first heard. The third
    // turn has to come back to S1 rather than open an S3.
    EXPECT_EQ(first, "S1");
    EXPECT_EQ(second, "S2");
    EXPECT_EQ(third, "S1");

    // The stretches follow the turns: each boundary within half a second.
    double covered = 0;
    for (const SpeakerSegment& segment : segments) {
        EXPECT_LT(segment.start, segment.end);
        // Counts the whole length of a segment that starts more than 0.5 s from the start of every
        // turn; the first turn starts at 0. With a second turn at 5.4, a segment starting at 5.8
        // passes, while one from 7 to 9 adds 2 s.
        if (segment.start > 0.5 && std::abs(segment.start - talk.turns[1].start) > 0.5 &&
            std::abs(segment.start - talk.turns[2].start) > 0.5) {
            covered += segment.end - segment.start;  // a stretch that starts inside a turn
        }
    }
    double total = 0;
    for (const auto& turn : talk.turns) total += turn.end - turn.start;
    // Measured against the spoken time without the pauses: of 15 s of speech, less than 2.25 s may
    // lie in such segments.
    EXPECT_LT(covered, 0.15 * total) << "most stretches start where a turn starts";
}

TEST(VoiceClusteringEngine, OneVoiceIsOneSpeakerAndSilenceIsNone) {
    test::TemporaryDirectory folder;
    const std::vector<float> one = read(test::speechWave());
    // The same engine takes all the inputs below, so nothing from the speech may show up in the
    // results for silence or for no samples.
    VoiceClusteringEngine engine;
    const std::vector<SpeakerSegment> segments = engine.diarize(one, std::stop_token());
    ASSERT_FALSE(segments.empty());
    for (const SpeakerSegment& segment : segments) EXPECT_EQ(segment.speakerID, "S1");

    const std::vector<float> silence(16000 * 3, 0.0f);
    EXPECT_TRUE(engine.diarize(silence, std::stop_token()).empty());
    EXPECT_TRUE(engine.diarize({}, std::stop_token()).empty());

    // Stopped before the call begins. The same samples gave segments above, so the empty result
    // comes from the stop.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(engine.diarize(one, stop.get_token()).empty());
}

}  // namespace
}  // namespace nolt
