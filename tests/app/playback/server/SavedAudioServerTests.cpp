// The saved-audio player on the real media player against a private sound server
// (tests/support/services/sound-server.sh): parec records the "speakers" sink's monitor while
// tones play, and the recording shows the gap where a recording's second part takes over, that
// a seek lands where asked, that double speed halves what is heard, that the same recording
// opens again after a stop, and that a source that can never be opened (a FIFO) gives its error
// at once instead of hanging. And the speaker review's "Listen to sample", through the saved
// passage's checks, plays the chosen passage into the speakers.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ranges>

#include "app/playback/SavedAudioActions.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speakers/SpeakerReviewWindow.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "core/async/ManualLoop.h"
#include "../../../platform/audio/SoundTools.h"
#include "platform/audio/qt/MediaAudioPlayer.h"
#include "support/TestSupport.h"
#include "support/app/AppModelParts.h"
#include "support/app/EnginelessSpeakerFinder.h"
#include "support/qt/FinishQtTask.h"
#include "support/qt/PlayerTestMain.h"

using namespace nolt;

namespace {

// Both the recorder and the analysis use this rate, so parec's output and the window arithmetic
// stay in step: 16000 × 0.01 gives windows of 160 samples.
constexpr int kRate = 16000;
// Seconds per loudness window, and so the finest step in which sound and silence are measured
// here.
constexpr double kWindow = 0.01;

// The sample is there, so an alert about it fails the test.
class FailingAlerts final : public AlertSink {
public:
    // QFAIL records the failure and returns from this method only; the code that raised the alert
    // goes on running.
    void showAlert(std::string text) override { QFAIL(text.c_str()); }
};

// What the speakers played: seconds with sound, and the longest silence between the first and
// the last sound.
struct Heard {
    double loud = 0;
    double longestGap = 0;
};

// Records what reaches the sink from construction until stop(). Callers wait for started() before
// they play, then call stop() once, since it ends parec and measures the bytes gathered by both
// methods.
class Speakers {
public:
    Speakers() {
        // Raw mono 16-bit samples have no header and take two bytes each, which is what stop()
        // relies on when it reads the bytes as an array of numbers.
        parec_.start("parec", {"-d", "speakers.monitor", "--raw", "--format=s16le", QString("--rate=%1").arg(kRate),
                               "--channels=1", "--latency-msec=10"});
    }
    bool started() {
        // The poll keeps what it reads, because those bytes are already part of the recording.
        // Silence counts as a start too, so this turns true before a tone is played.
        bytes_ += parec_.readAllStandardOutput();
        return !bytes_.isEmpty();
    }
    Heard stop() {
        parec_.terminate();
        // Waiting also collects parec's last output, so the read that follows gets the tail of the
        // recording.
        parec_.waitForFinished();
        bytes_ += parec_.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes_.constData());
        const std::size_t count = static_cast<std::size_t>(bytes_.size()) / 2;
        // A last stretch shorter than a window is dropped: 400 samples make two windows and leave
        // 80 unmeasured.
        const auto window = static_cast<std::size_t>(kRate * kWindow);
        std::vector<bool> loud;
        for (std::size_t start = 0; start + window <= count; start += window) {
            double sum = 0;
            // Squares are added as doubles, because 160 squares of full-scale samples would not
            // fit a 32-bit integer.
            for (std::size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
            // A window is loud when its root mean square is above 2% of full scale, about 655 of
            // 32768, so faint noise is not taken for a tone.
            loud.push_back(std::sqrt(sum / window) / 32768.0 > 0.02);
        }
        Heard heard;
        heard.loud = static_cast<double>(std::ranges::count(loud, true)) * kWindow;
        const auto first = std::ranges::find(loud, true);
        // base() of the reverse hit is one past the last loud window. With no loud window, `first`
        // is the end and `last` the beginning, so the loop below does not run and the gap stays 0;
        // a check of the gap therefore needs a check of `loud` beside it.
        const auto last = std::ranges::find(loud | std::views::reverse, true).base();
        double gap = 0;
        for (auto it = first; it < last; ++it) {
            // A loud window resets the run and a quiet one lengthens it: loud, quiet, quiet, loud
            // gives 0, 0.01, 0.02, 0 and a longest gap of 0.02 s.
            gap = *it ? 0 : gap + kWindow;
            heard.longestGap = std::max(heard.longestGap, gap);
        }
        return heard;
    }

private:
    QProcess parec_;
    QByteArray bytes_;
};

// The ids are new on each call, so a test that asks about its source afterwards must keep the one
// it played, as the double speed test does.
SavedAudioSource recording() { return {.meetingID = UUID::random(), .artifactID = UUID::random(), .title = "Tones"}; }

}  // namespace

class SavedAudioServerTests : public QObject {
    Q_OBJECT

private:
    // Plays `files` as `source` to its end while the speakers are recorded.
    Heard played(std::vector<std::filesystem::path> files, SavedAudioSource source, std::vector<double> lengths = {},
                 float rate = 1.0F, std::optional<double> seekTo = std::nullopt) {
        // Recording has to be under way before play(), or the start of the tone would be missing
        // from the measured seconds.
        Speakers speakers;
        // QFAIL cannot be used here, as its bare return does not fit a function that returns a
        // value. qFail only records the failure, and the rest still runs.
        if (!test::pumpUntil(
                loop_, [&] { return speakers.started(); }, 10))
            QTest::qFail("parec heard nothing", __FILE__, __LINE__);
        // Set on every call, since playback_ is shared by the tests and the 2x of one must not
        // carry over into the next.
        playback_.setRate(rate);
        playback_.play(std::move(files), std::move(source), std::move(lengths));
        // The result is not checked here: if nothing plays, the recording is silent and the
        // caller's check of the loud seconds fails.
        test::pumpUntil(
            loop_, [&] { return playback_.isPlaying.get(); }, 10);
        if (seekTo) playback_.seek(*seekTo);
        // Both flags must be down, so that a moment without playing during a seek is not taken for
        // the end.
        test::pumpUntil(
            loop_, [&] { return !playback_.isPlaying.get() && !playback_.isSeeking.get(); }, 20);
        // Gives the last sound time to pass through the server into parec. The extra silence
        // changes nothing, as gaps are counted only up to the last loud window.
        QTest::qWait(300);
        return speakers.stop();
    }

    test::TemporaryDirectory folder_;
    ManualLoop loop_;
    MediaAudioPlayer player_;
    // Declared after loop_ and player_, which it is built on, so it is destroyed before them.
    SavedAudioPlayback playback_{loop_, player_};

private slots:
    // Qt Test calls this before each test. One object serves them all, so playback left over from
    // the last test has to end here; folder_ is shared too, hence the different file names.
    void init() { playback_.stop(); }

    void aRecordingsSecondPartFollowsTheFirstWithoutAnAudibleGap() {
        const auto first = test::makeTone(folder_.path(), "part-1.wav", 440, 1.5);
        const auto second = test::makeTone(folder_.path(), "part-2.wav", 440, 1.5);
        // Two parts of 1.5 s at the same pitch should be heard as one tone of 3 s. The position
        // checked at the end runs over both parts rather than starting again at the second.
        const Heard heard = played({first, second}, recording(), {1.5, 1.5});
        QVERIFY2(!playback_.error.get(), playback_.error.get().value_or("").c_str());
        QVERIFY2(std::abs(heard.loud - 3.0) < 0.35, qPrintable(QString("heard %1 s").arg(heard.loud)));
        QVERIFY2(heard.longestGap < 0.25, qPrintable(QString("a gap of %1 s").arg(heard.longestGap)));
        QCOMPARE(playback_.position.get(), 3.0);
    }

    void aSeekLandsWhereAskedAndPlaysTheRest() {
        const auto tone = test::makeTone(folder_.path(), "tone.wav", 440, 3);
        const Heard heard = played({tone}, recording(), {}, 1.0F, 2.0);
        // Seeking to 2.0 in a 3 s tone leaves 1 s. What sounds before the seek takes hold is
        // counted as well, which the margin has to cover; a seek without effect would give about 3
        // s.
        QVERIFY2(std::abs(heard.loud - 1.0) < 0.3, qPrintable(QString("heard %1 s after the seek").arg(heard.loud)));
    }

    void doubleSpeedHalvesWhatIsHeard() {
        const auto tone = test::makeTone(folder_.path(), "long.wav", 440, 3);
        SavedAudioSource passage = recording();
        // The passage is 2 s long, so at 2x it takes 1 s. Ignoring the rate would give 2 s, and
        // playing the whole tone 1.5 s, both outside the margin.
        passage.segment = TranscriptSegment{.startSeconds = 0.5, .endSeconds = 2.5};
        const Heard heard = played({tone}, passage, {}, 2.0F);
        QVERIFY2(std::abs(heard.loud - 1.0) < 0.3, qPrintable(QString("heard %1 s at 2x").arg(heard.loud)));
        // Playing a passage through at double speed still counts as having heard it.
        QVERIFY(playback_.hasPlaybackReceipt(*passage.segment, passage.meetingID));
    }

    void theSameRecordingOpensAgainAfterAStop() {
        const auto tone = test::makeTone(folder_.path(), "again.wav", 440, 1);
        for (int time = 0; time < 2; ++time) {
            playback_.stop();
            playback_.play({tone}, recording());
            QVERIFY2(test::pumpUntil(
                         loop_, [&] { return !playback_.isLoading.get(); }, 5),
                     "it never opened");
            // Loading also ends when opening fails, so the wait alone does not show that the file
            // opened.
            QVERIFY2(!playback_.error.get(), playback_.error.get().value_or("").c_str());
        }
    }

    void listenToSampleInTheSpeakerReviewIsHeard() {
        test::AppModelParts parts;
        QVERIFY(parts.open());
        Meeting meeting = test::twoVoiceMeeting();
        const UUID id = meeting.id;
        QVERIFY(parts.store->insertImported(std::move(meeting), false).has_value());
        const Meeting& stored = *parts.store->meeting(id);
        const std::filesystem::path file = *parts.store->repository().audioURL(stored, stored.audio[0]);
        // The test puts the sound where the repository expects the meeting's first recording, and
        // copy_file does not create missing folders.
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(test::makeTone(folder_.path(), "voices.wav", 440, 12), file);

        // This playback runs on parts.loop, so the waits below pump that loop and not loop_. It
        // shares player_ with playback_, which init() has stopped.
        SavedAudioPlayback playback(parts.loop, player_);
        FailingAlerts alerts;
        SavedAudioActions actions({.store = *parts.store,
                                   .files = parts.services.files,
                                   .playback = playback,
                                   .groups = &SavedRecordingGroup::groups,
                                   .alert = alerts});
        SpeakerReviewEditing editing(*parts.store, *parts.model, parts.loop.clock());
        const std::unique_ptr<SpeakerFinder> finder = test::enginelessSpeakerFinder(parts);
        // The window plays on the saved-audio actions, as the app's window notes do.
        struct ActionsPlayer final : PassagePlayer {
            explicit ActionsPlayer(SavedAudioActions& actions) : actions(actions) {}
            bool hasSavedAudio(const TranscriptSegment&, const Meeting&) const override { return true; }
            void play(const TranscriptSegment& passage, const UUID& meetingID) override {
                actions.play(passage, meetingID);
            }
            SavedAudioActions& actions;
        } player(actions);
        SpeakerReviewWindow window({.store = *parts.store,
                                    .editing = editing,
                                    .finder = *finder,
                                    .model = *parts.model,
                                    .passages = player,
                                    .files = parts.services.files});
        window.open(id);
        // Without a sample to offer, listenToSample() would have nothing to play and the waits
        // below would only time out.
        QVERIFY(window.view().canListenToSample);

        Speakers speakers;
        QVERIFY2(test::pumpUntil(
                     parts.loop, [&] { return speakers.started(); }, 10),
                 "parec heard nothing");
        window.listenToSample();
        QVERIFY2(test::pumpUntil(
                     parts.loop, [&] { return playback.isPlaying.get(); }, 10),
                 "the sample never played");
        test::pumpUntil(
            parts.loop, [&] { return !playback.isPlaying.get(); }, 20);
        QTest::qWait(300);
        const Heard heard = speakers.stop();
        QVERIFY2(!playback.error.get(), playback.error.get().value_or("").c_str());
        // The first group's first passage: 3.5 s of the recording.
        QVERIFY2(std::abs(heard.loud - 3.5) < 0.4, qPrintable(QString("heard %1 s").arg(heard.loud)));
    }

    void aSourceThatCanNeverOpenFailsAtOnce() {
        const std::filesystem::path fifo = folder_.path() / "never.m4a";
        // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
        // does.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        playback_.play({fifo}, recording());
        // The short limit is the point of the test: an open that waits on the FIFO would run past
        // 2 s.
        QVERIFY(test::pumpUntil(
            loop_, [&] { return playback_.error.get().has_value(); }, 2));
        QVERIFY(!playback_.isLoading.get());
        // The source is still set after the failure, so the error can be told together with the
        // recording it belongs to.
        QVERIFY(playback_.source.get());
    }
};

NOLT_PLAYER_TEST_MAIN(SavedAudioServerTests)
#include "SavedAudioServerTests.moc"
