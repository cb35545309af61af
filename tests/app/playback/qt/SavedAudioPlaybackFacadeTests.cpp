// The playback bar's face: nothing shown without a source, the times relative to the source's
// start as clock texts (never negative, "Time unavailable" for an endless one), the speeds in
// the person's locale, and back and forward held within the passage.
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <limits>

#include "app/pipeline/FakeAudioPlayer.h"
#include "app/playback/qt/SavedAudioPlaybackFacade.h"
#include "core/async/ManualLoop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// One facade and one playback serve all the tests in this class, so whatever a test changes stays
// changed unless cleanup or the test itself puts it back.
class SavedAudioPlaybackFacadeTests : public QObject {
    Q_OBJECT

private:
    // The times are seconds in the recording, not in the passage. Each call makes a new artifact
    // id but keeps the meeting's.
    SavedAudioSource passage(double start, double end) {
        return {.meetingID = meetingID_,
                .artifactID = UUID::random(),
                .title = "Weekly sync · Microphone · part 1",
                .segment = TranscriptSegment{.startSeconds = start, .endSeconds = end}};
    }

    ManualLoop loop_;
    test::PlayerLog log_{.length = 60};
    test::FakeAudioPlayer player_{log_};
    SavedAudioPlayback playback_{loop_, player_};
    SavedAudioPlaybackFacade facade_{playback_};
    UUID meetingID_ = UUID::random();

private slots:
    // Qt Test runs this after each test function, even a failed one, so neither a playing source
    // nor the German locale reaches the next test.
    void cleanup() {
        playback_.stop();
        QLocale::setDefault(QLocale::c());
    }

    void nothingLoadedShowsNothing() {
        QCOMPARE(facade_.meetingID(), QString());
        QCOMPARE(facade_.elapsedText(), QStringLiteral("00:00"));
        QCOMPARE(facade_.lengthText(), QStringLiteral("00:00"));
        QVERIFY(!facade_.passage());
    }

    void aPassageShowsItsTimesFromItsStartAndKeepsBackAndForwardWithinIt() {
        QSignalSpy changed(&facade_, &SavedAudioPlaybackFacade::changed);
        playback_.play({"part-1.m4a"}, passage(5, 9));
        // Loading lasts until the loop is run by hand, which lets the test see the state before
        // and after.
        QVERIFY(facade_.loading());
        loop_.runUntilIdle();
        QVERIFY(!facade_.loading());
        QVERIFY(facade_.playing());
        QVERIFY(facade_.passage());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(facade_.meetingID(), QString::fromStdString(meetingID_.text()));
        QCOMPARE(facade_.elapsedText(), QStringLiteral("00:00"));
        // The passage runs from 5 to 9, so its length is 4 seconds.
        QCOMPARE(facade_.lengthText(), QStringLiteral("00:04"));
        facade_.back();  // 10 s before the start: held at the start
        QCOMPARE(facade_.position(), 5.0);
        // Position counts in the recording and elapsed time from the passage's start: held at 9,
        // it reads 9 - 5 = 4 seconds. Reaching the end also stops the playing.
        facade_.forward();
        QCOMPARE(facade_.position(), 9.0);
        QCOMPARE(facade_.elapsedText(), QStringLiteral("00:04"));
        QVERIFY(!facade_.playing());
    }

    void spansAreClockTexts() {
        // Minutes are not carried into hours: 4530 = 75 × 60 + 30.
        QCOMPARE(SavedAudioPlaybackFacade::spanText(4530), QStringLiteral("75:30"));
        QCOMPARE(SavedAudioPlaybackFacade::spanText(-3), QStringLiteral("00:00"));
        QCOMPARE(SavedAudioPlaybackFacade::spanText(std::nan("")), QStringLiteral("00:00"));
        QCOMPARE(SavedAudioPlaybackFacade::spanText(std::numeric_limits<double>::infinity()),
                 QStringLiteral("Time unavailable"));
    }

    void theSpeedsAreShownInTheLocaleAndChosenByPlace() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(facade_.rateTexts(), (QStringList{"0,75×", "1×", "1,25×", "1,5×", "2×"}));
        QCOMPARE(facade_.rateIndex(), 1);
        facade_.setRateAt(3);
        QCOMPARE(facade_.rateText(), QStringLiteral("1,5×"));
        QCOMPARE(facade_.rateIndex(), 3);
        // There are five speeds, at places 0 to 4, so place 9 is ignored and the choice stays at
        // 3.
        facade_.setRateAt(9);
        QCOMPARE(facade_.rateIndex(), 3);
        // Cleanup does not reset the speed, so the test puts back 1× itself.
        facade_.setRateAt(1);
    }
};

NOLT_QT_TEST(SavedAudioPlaybackFacadeTests)

#include "SavedAudioPlaybackFacadeTests.moc"
