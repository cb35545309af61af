// The stored run summary: its JSON element in "captureRuns", the makers from a health snapshot
// (with and without checking the files) and the concerns it raises.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "SampleAudioFiles.h"
#include "core/capture/CaptureRunSummaries.h"
#include "core/model/CaptureRunSummary.h"
#include "core/model/Meeting.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::kMic;
using test::kSystem;
using test::SampleAudioFiles;
using test::SampleFile;

const std::string kSummarySession = "9A3C1D7E-0000-4000-8000-000000000001";

// Sets just the two fields the summaries look at here: the source decides which count goes up, and
// the path is needed only when files are measured.
AudioArtifact artifact(const AudioArtifact::Source& source, std::string path) {
    AudioArtifact made;
    made.source = source;
    made.relativePath = std::move(path);
    return made;
}

// The two tracks get different counts and levels, so a maker that mixed them up would fail. One
// dropped buffer is included, and tests that want a run without concerns must clear it.
CaptureHealth snapshot() {
    CaptureHealth health{.startedAt = Timestamp(800'000'000)};
    health.sessionID = kSummarySession;
    health.microphoneBuffers = 10;
    health.systemBuffers = 20;
    health.droppedBuffers = 1;
    health.clockRestarts = 0;
    health.maxMicrophoneLevel = 0.2;
    health.maxSystemLevel = 0.3;
    health.systemAudioEngine = "coreAudioTap";
    return health;
}

TEST(CaptureRunSummary, TheCoreMakerCopiesTheSnapshotAndCountsFilesPerSource) {
    // This form takes no folder and no audio files, so the peaks are the live ones from the
    // snapshot. The imported artifact counts for neither track: two for the microphone, one for
    // the system.
    const CaptureRunSummary run =
        CaptureRunSummaries::summary(snapshot(),
                                     {artifact(kMic, "a"), artifact(kMic, "b"), artifact(kSystem, "c"),
                                      artifact(AudioArtifact::Source::imported, "d")},
                                     Timestamp(800'000'600));
    EXPECT_EQ(run.id, *UUID::parse(kSummarySession));
    EXPECT_EQ(run.startedAt, Timestamp(800'000'000));
    EXPECT_EQ(run.endedAt, Timestamp(800'000'600));
    EXPECT_EQ(run.microphoneFiles, 2);
    EXPECT_EQ(run.systemFiles, 1);
    EXPECT_EQ(run.clockRestarts, 0);
    EXPECT_EQ(run.microphonePeak, 0.2);
    // A flag that the snapshot does not raise stays absent instead of becoming false, which keeps
    // its key out of the JSON checked below.
    EXPECT_EQ(run.microphoneOnly, std::nullopt);
    // The snapshot has no timeline data, and the summary holds an empty timeline rather than none.
    EXPECT_EQ(run.timeline, CaptureTimeline{});
    EXPECT_EQ(CaptureRunSummaries::systemAudioSourceName(run), "the call app's playback stream");

    CaptureHealth micOnly = snapshot();
    micOnly.microphoneOnly = true;
    micOnly.sessionID = "9a3c1d7e-0000-4000-8000-000000000001";  // either letter case
    const CaptureRunSummary onlyMic = CaptureRunSummaries::summary(micOnly, {}, Timestamp());
    EXPECT_EQ(onlyMic.microphoneOnly, true);
    EXPECT_EQ(onlyMic.id, *UUID::parse(kSummarySession));
    EXPECT_NE(test::jsonText(onlyMic).find(R"("microphoneOnly":true)"), std::string::npos);
    EXPECT_EQ(test::jsonText(run).find("microphoneOnly"), std::string::npos);
}

TEST(CaptureRunSummary, ASessionThatIsNoUUIDStillNamesItsRunTheSameEveryTime) {
    CaptureHealth health = snapshot();
    health.sessionID = "run-7";
    EXPECT_EQ(CaptureRunSummaries::summary(health, {}, Timestamp()).id,
              CaptureRunSummaries::summary(health, {}, Timestamp()).id);
    // The identifier is derived from the session text by a public function, so other code can find
    // the run from the same text.
    EXPECT_EQ(CaptureRunSummaries::summary(health, {}, Timestamp()).id, CaptureRunSummary::identifierOf("run-7"));
    // Without a session there is nothing to derive from, and each summary gets a new identifier.
    // Two calls with the same snapshot then differ.
    health.sessionID.reset();
    EXPECT_NE(CaptureRunSummaries::summary(health, {}, Timestamp()).id,
              CaptureRunSummaries::summary(health, {}, Timestamp()).id);
}

TEST(CaptureRunSummary, JSONElementRoundTripsAndDropsUnknownKeys) {
    // The half second in the end time checks that fractions survive the round trip.
    CaptureRunSummary run = CaptureRunSummaries::summary(snapshot(), {artifact(kMic, "a")}, Timestamp(800'000'600.5));
    run.streamError = "gone";
    run.timeline = CaptureTimeline{.sessionSeconds = 600, .segments = {test::segment(kMic, 0, 600, true)}};
    const std::string text = test::jsonText(run);
    // The keys have a fixed order, and a whole timestamp is written without a decimal part.
    EXPECT_TRUE(text.starts_with(R"({"id":"9A3C1D7E-0000-4000-8000-000000000001","startedAt":800000000,"endedAt":)"))
        << text;
    EXPECT_EQ(test::fromText<CaptureRunSummary>(text), run);
    std::string withUnknown = text;
    // Position 1 is just after the opening brace, so the unknown key becomes the first member and
    // the text stays valid JSON.
    withUnknown.insert(1, R"("newer":1,)");
    // Reading and writing again gives the original text, so the unknown key is gone and nothing
    // else has moved.
    EXPECT_EQ(test::jsonText(test::fromText<CaptureRunSummary>(withUnknown).value()), text);
    // A summary from an older version without the optional keys.
    const std::string older =
        R"({"id":"9A3C1D7E-0000-4000-8000-000000000001","startedAt":1,"endedAt":2,)"
        R"("microphoneBuffers":0,"systemBuffers":0,"microphoneFiles":0,"systemFiles":0,"droppedBuffers":0})";
    std::expected<CaptureRunSummary, JSONError> read = test::fromText<CaptureRunSummary>(older);
    ASSERT_TRUE(read.has_value());
    // A missing restart count stays unknown and does not turn into zero, which would claim that no
    // restart took place.
    EXPECT_EQ(read->clockRestarts, std::nullopt);
    EXPECT_EQ(read->timeline, std::nullopt);
}

TEST(CaptureRunSummary, AnUnreadableElementIsKeptByTheMeetingAndWrittenBack) {
    // This element lacks endedAt, which is required, unlike the keys left out of the older summary
    // above.
    const std::string without =
        R"({"id":"9A3C1D7E-0000-4000-8000-000000000001","startedAt":1,)"
        R"("microphoneBuffers":0,"systemBuffers":0,"microphoneFiles":0,"systemFiles":0,"droppedBuffers":0})";
    EXPECT_FALSE(test::fromText<CaptureRunSummary>(without).has_value());
    // All required keys are present here, but echoReduction holds text. An optional key may be
    // absent; one of the wrong type makes the whole element unreadable.
    const std::string mistyped = R"({"id":"9A3C1D7E-0000-4000-8000-000000000001","startedAt":1,"endedAt":2,)"
                                 R"("microphoneBuffers":0,"systemBuffers":0,"microphoneFiles":0,"systemFiles":0,)"
                                 R"("droppedBuffers":0,"echoReduction":"yes"})";
    EXPECT_FALSE(test::fromText<CaptureRunSummary>(mistyped).has_value());

    const std::string meetingText =
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","schemaVersion":2,"captureRuns":[)" + without + "]}";
    std::expected<Meeting, JSONError> meeting = test::fromText<Meeting>(meetingText);
    ASSERT_TRUE(meeting.has_value());
    // The bad element does not stop the meeting from loading, and it does not appear as a run
    // either.
    EXPECT_TRUE(meeting->captureRuns.empty());
    // The meeting is written and read once more, so the check below proves that the element is in
    // the stored text and not just in memory.
    const std::expected<Meeting, JSONError> again = test::fromText<Meeting>(test::jsonText(*meeting));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->unreadableRecords.at("captureRuns"),
              std::vector<JSONValue>{JSONDocument::parse(without).value().root().toValue()});
}

TEST(CaptureRunSummary, ConcernsInTheirOrder) {
    CaptureRunSummary clean =
        CaptureRunSummaries::summary(snapshot(), {artifact(kMic, "a"), artifact(kSystem, "b")}, Timestamp());
    // The snapshot carries one dropped buffer, which would be a concern by itself.
    clean.droppedBuffers = 0;
    clean.microphonePeak = clean.systemPeak = 0.1;
    EXPECT_TRUE(CaptureRunSummaries::concerns(clean).empty());
    EXPECT_FALSE(CaptureRunSummaries::needsReview(clean));

    CaptureRunSummary troubled = clean;
    // Two buffers and one restart check the plural in one text and the singular in the other, with
    // the lost buffers first.
    troubled.droppedBuffers = 2;
    troubled.clockRestarts = 1;
    EXPECT_EQ(CaptureRunSummaries::concerns(troubled),
              (std::vector<std::string>{"2 audio buffers could not be saved.",
                                        "Audio timing restarted 1 time. Nolt saved separate segments; review the "
                                        "recording for a possible gap."}));
    EXPECT_TRUE(CaptureRunSummaries::needsReview(troubled));

    CaptureRunSummary silent = clean;
    // The file count and the peak stay as they were, yet only the missing audio is reported for
    // the microphone: without buffers the later checks on files and level do not add to it.
    silent.microphoneBuffers = 0;
    // The system counts are still above zero, so the second concern comes from the flag alone.
    silent.microphoneOnly = true;
    EXPECT_EQ(CaptureRunSummaries::concerns(silent),
              (std::vector<std::string>{"No microphone audio reached Nolt. Check microphone access and input device.",
                                        "System audio was not recorded: only the microphone could start."}));

    // The change is a plain function pointer, which a lambda without captures converts to.
    struct Case {
        void (*change)(CaptureRunSummary&);
        const char* concern;
    };
    // Each case alters one field of the clean run and expects exactly one concern, so a check that
    // also set off another would fail.
    for (
        const Case& c : std::vector<Case>{
            {[](CaptureRunSummary& r) { r.streamError = "x"; }, "Capture stopped unexpectedly: x"},
            {[](CaptureRunSummary& r) { r.droppedBuffers = 1; }, "1 audio buffer could not be saved."},
            {[](CaptureRunSummary& r) { r.microphoneFiles = 0; },
             "Microphone audio arrived, but no microphone file finished. Check disk space."},
            {[](CaptureRunSummary& r) { r.microphonePeak.reset(); },
             "The microphone recording was saved, but Nolt could not measure its level. Play it to confirm your voice."},
            {[](CaptureRunSummary& r) { r.microphonePeak = 0.001; },
             "The microphone track was very quiet. Play it to confirm your voice."},
            {[](CaptureRunSummary& r) { r.systemBuffers = 0; },
             "No system audio arrived. This can be normal for an in-person conversation; check it for a call."},
            {[](CaptureRunSummary& r) { r.systemFiles = 0; },
             "System audio arrived, but no system file finished. Check disk space."},
            {[](CaptureRunSummary& r) { r.systemPeak.reset(); },
             "The system recording was saved, but Nolt could not measure its level. Play it to confirm the call audio."},
            {[](CaptureRunSummary& r) { r.systemPeak = 0.0019; },
             "The system track was very quiet. This can be normal when no other app played sound."},
        }) {
        // Every case starts from a fresh copy, so changes do not add up.
        CaptureRunSummary run = clean;
        c.change(run);
        EXPECT_EQ(CaptureRunSummaries::concerns(run), std::vector<std::string>{c.concern});
    }
    CaptureRunSummary screen = clean;
    // With no engine named, the source is described as the output device's monitor, unlike the
    // engine in the snapshot.
    screen.systemAudioEngine.reset();
    EXPECT_EQ(CaptureRunSummaries::systemAudioSourceName(screen), "the output device's monitor");
}

class CaptureRunSummaryFiles : public ::testing::Test {
protected:
    test::TemporaryDirectory folder;
    SampleAudioFiles audio;
};

TEST_F(CaptureRunSummaryFiles, QuietOrUnmeasuredPeaksAreMeasuredFromTheSavedFiles) {
    audio.add(folder / "mic-1.m4a", SampleFile::mono(std::vector<float>(100, 0.003f)));
    audio.add(folder / "mic-2.m4a", SampleFile::mono(std::vector<float>(100, 0.001f)));
    // The last two cannot be measured: sys.m4a was never added to the sample files, and the other
    // path leads out of the folder.
    const std::vector<AudioArtifact> artifacts = {artifact(kMic, "mic-1.m4a"), artifact(kMic, "mic-2.m4a"),
                                                  artifact(kSystem, "sys.m4a"), artifact(kSystem, "../outside.m4a")};
    struct Case {
        std::optional<double> livePeak;
        std::optional<double> microphonePeak;
        int opened;
    };
    // A live peak of 0.01 is loud enough to be kept, and no file is opened. A peak of 0.0005, or
    // none, is replaced by the highest found in the two files, 0.003 rather than 0.001.
    for (const Case c : {Case{0.01, 0.01, 0}, Case{0.0005, 0.003, 2}, Case{std::nullopt, 0.003, 2}}) {
        // Each case works on its own copy, so its count of opened files starts at zero.
        SampleAudioFiles counting = audio;
        CaptureHealth health = snapshot();
        health.maxMicrophoneLevel = c.livePeak;
        health.maxSystemLevel = 0.5;
        const CaptureRunSummary run =
            CaptureRunSummaries::summary(health, artifacts, folder.path(), Timestamp(), counting);
        ASSERT_TRUE(run.microphonePeak.has_value());
        // The samples are floats and the peak a double, so 0.003 does not compare exactly.
        EXPECT_NEAR(*run.microphonePeak, *c.microphonePeak, 1e-6);
        EXPECT_EQ(counting.opened(), c.opened) << "the audible system peak opens no file either";
    }
    // Files that cannot be opened keep the live peak, present or not.
    CaptureHealth health = snapshot();
    health.maxSystemLevel = 0.0005;
    // A quiet peak of 0.0005 would normally be measured again, but neither system file can be
    // read, so the live value stands.
    EXPECT_EQ(CaptureRunSummaries::summary(health, artifacts, folder.path(), Timestamp(), audio).systemPeak, 0.0005);
    health.maxSystemLevel.reset();
    EXPECT_EQ(CaptureRunSummaries::summary(health, artifacts, folder.path(), Timestamp(), audio).systemPeak,
              std::nullopt);
    // Without a folder nothing is measured.
    health.maxMicrophoneLevel = 0.0001;
    // The same quiet level would become 0.003 with the folder given; without one, the live value
    // is kept.
    EXPECT_EQ(CaptureRunSummaries::summary(health, artifacts, std::nullopt, Timestamp(), audio).microphonePeak, 0.0001);
}

TEST_F(CaptureRunSummaryFiles, SavedSegmentsAreCheckedAgainstTheirFiles) {
    // At 48,000 samples a second this is 3 s of sound, the length that the first segment must
    // report.
    audio.add(folder / "mic-000.m4a", SampleFile::mono(std::vector<float>(48000 * 3, 0.1f)));
    // The four segments are a file that exists, one that is gone, one already marked as not saved,
    // and one whose path leaves the folder.
    CaptureTimeline timeline{.segments = {test::segment(kMic, 0, 3, true, "mic-000.m4a"),
                                          test::segment(kMic, 3, 6, true, "deleted.m4a"),
                                          test::segment(kMic, 6, 9, false, "mic-000.m4a"),
                                          test::segment(kMic, 9, 12, true, "../mic-000.m4a")}};
    // A length noted earlier, to show that losing the file clears the saved mark but not this
    // value.
    timeline.segments[1].savedSeconds = 2.5;
    const CaptureTimeline verified = CaptureRunSummaries::verified(timeline, folder.path(), audio);
    EXPECT_EQ(verified.segments[0].saved, true);
    EXPECT_EQ(verified.segments[0].savedSeconds, 3.0);
    EXPECT_EQ(verified.segments[1].saved, false);
    EXPECT_EQ(verified.segments[1].savedSeconds, 2.5) << "kept";
    // A segment that was not saved is left as it is, even though its path names a file that
    // exists.
    EXPECT_EQ(verified.segments[2], timeline.segments[2]);
    EXPECT_EQ(verified.segments[3].saved, false) << "a path that leaves the folder is no saved file";
}

}  // namespace
}  // namespace nolt
