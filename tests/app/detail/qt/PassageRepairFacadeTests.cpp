// The passage repair sheet's face over the real store and app model, as the window opens it for
// a passage: what it shows, the range fields in the person's locale, a retry with the app
// model's AI service, and an accept that stores the correction and closes.
#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/detail/qt/DetailFacades.h"
#include "app/speech/PassageRepair.h"
#include "app/detail/qt/PassageRepairFacade.h"
#include "support/app/qt/DetailFacadeParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class PassageRepairFacadeTests : public QObject {
    Q_OBJECT

private:
    // The two loops queue work for each other, so they take turns for a fixed number of rounds.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            built_.parts->loop.runUntilIdle();
            QCoreApplication::processEvents();
        }
    }
    PassageRepairFacade& repair() { return *built_.facades->passageRepair(); }

    test::DetailFacadeParts built_;
    UUID meetingID_;
    UUID passageID_;

private slots:
    void init() {
        // Set before the parts open, so that everything made in them sees a locale with a decimal
        // comma. With a point, a field that ignored the locale would pass unnoticed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(built_.open());
        meetingID_ = built_.parts->newMeeting();
        const AudioArtifact part = built_.parts->addRecording(meetingID_, AudioArtifact::Source::microphone, 0.2f);
        built_.detail->addPassages(meetingID_, part, {"We ship on fried ay.", "Then lunch."});
        // The second passage is used because its range does not start at zero, and so that an edit
        // of the wrong row would show.
        passageID_ = built_.parts->store->meeting(meetingID_)->transcriptSegments[1].id;
        settle();
    }

    void cleanup() {
        built_.close();
        // The default locale belongs to the whole process, so it is put back for whatever runs
        // next.
        QLocale::setDefault(QLocale::c());
    }

    void opensForThePassageTheWindowNames() {
        QVERIFY(!repair().open());
        QSignalSpy changed(&repair(), &PassageRepairFacade::changed);
        // The window's state is what opens the sheet; the test calls nothing on the facade itself.
        built_.window->repairSegmentID.set(passageID_);
        settle();
        QVERIFY(changed.count() > 0);
        QVERIFY(repair().open());
        QVERIFY(!repair().gone());
        QCOMPARE(repair().title(), QStringLiteral("Repair passage"));
        QCOMPARE(repair().originalText(), QStringLiteral("Then lunch."));
        QCOMPARE(repair().accepted(), QStringLiteral("Then lunch."));
        // The second passage runs from 4 to 7 seconds, written as the person's locale writes decimals.
        QCOMPARE(repair().rangeStart(), QStringLiteral("4,00"));
        QCOMPARE(repair().rangeEnd(), QStringLiteral("7,00"));
        QCOMPARE(repair().engines().size(), 3);
        QCOMPARE(repair().engineIndex(), 0);
        QVERIFY(!repair().languages().isEmpty());
        QVERIFY(repair().languageIndex() >= 0);
        QVERIFY(repair().retryEnabled());
        QVERIFY(repair().acceptEnabled());
        QCOMPARE(repair().downloadNote(), QString());

        // The note depends on the chosen engine: the first has none, while this one needs
        // downloads before its first retry.
        repair().setEngineIndex(2);
        QCOMPARE(repair().downloadNote(), QString::fromUtf8(PassageRepair::kFirstRetryDownloads.data()));
        repair().setAccepted(QStringLiteral("  "));
        // Two spaces count as no text, so a passage cannot be replaced by blanks.
        QVERIFY(!repair().acceptEnabled());

        repair().done();
        settle();
        QVERIFY(!repair().open());
        // Closing also clears the window's state, so naming the same passage again is a change and
        // can open the sheet once more.
        QCOMPARE(built_.window->repairSegmentID.get(), std::nullopt);
    }

    void aRangeThatIsNoNumberIsRefusedAndARetryFillsTheReplacement() {
        built_.window->repairSegmentID.set(passageID_);
        settle();
        // One field that is no number is enough for a refusal. The error appears on retry, not
        // while the fields are being filled.
        repair().setRange(QStringLiteral("vier"), QStringLiteral("7"));
        repair().retry();
        settle();
        QCOMPARE(repair().error(), QString::fromUtf8(PassageRepair::kInvalidRange.data()));

        // Read with the decimal comma these are 4.25 and 6.5 seconds, which lie within the
        // passage's 4 to 7.
        repair().setRange(QStringLiteral("4,25"), QStringLiteral("6,5"));
        QCOMPARE(repair().rangeStart(), QStringLiteral("4,25"));
        repair().retry();
        settle();
        // A retry that succeeds also clears the error left by the refused one.
        QCOMPARE(repair().error(), QString());
        QCOMPARE(repair().candidate(), QStringLiteral("We agreed to ship."));
        // The result fills the replacement field too, so it can be accepted without typing.
        QCOMPARE(repair().accepted(), QStringLiteral("We agreed to ship."));

        repair().setVocabularyTerm(QStringLiteral("Nolt"));
        repair().accept();
        settle();
        QVERIFY(!repair().open());
        const Meeting& stored = *built_.parts->store->meeting(meetingID_);
        QCOMPARE(QString::fromStdString(stored.transcriptSegments[1].text), QStringLiteral("We agreed to ship."));
        // Accepting changes the passage and adds one revision to the meeting. The vocabulary term
        // goes to the synced settings instead, where it is not tied to this meeting.
        QCOMPARE(stored.passageRevisions.size(), std::size_t(1));
        QCOMPARE(built_.parts->store->settings().get().synced.vocabulary, std::vector<std::string>{"Nolt"});
    }
};

NOLT_QT_TEST(PassageRepairFacadeTests)

#include "PassageRepairFacadeTests.moc"
