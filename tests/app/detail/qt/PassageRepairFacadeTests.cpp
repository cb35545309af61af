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
#include "support/app/AppModelParts.h"
#include "support/app/DetailParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class PassageRepairFacadeTests : public QObject {
    Q_OBJECT

private:
    void settle() {
        for (int round = 0; round < 5; ++round) {
            parts_->loop.runUntilIdle();
            QCoreApplication::processEvents();
        }
    }
    PassageRepairFacade& repair() { return *facades_->passageRepair(); }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<MainWindowState> window_;
    std::unique_ptr<test::DetailParts> detailParts_;
    std::unique_ptr<DetailFacades> facades_;
    UUID meetingID_;
    UUID passageID_;

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        window_ = std::make_unique<MainWindowState>();
        detailParts_ = std::make_unique<test::DetailParts>(*parts_, *window_);
        facades_ = std::make_unique<DetailFacades>(detailParts_->services(), parts_->services.posix, "en_US");
        meetingID_ = parts_->newMeeting();
        const AudioArtifact part = parts_->addRecording(meetingID_, AudioArtifact::Source::microphone, 0.2f);
        detailParts_->addPassages(meetingID_, part, {"We ship on fried ay.", "Then lunch."});
        passageID_ = parts_->store->meeting(meetingID_)->transcriptSegments[1].id;
        settle();
    }

    void cleanup() {
        facades_.reset();
        detailParts_.reset();
        window_.reset();
        parts_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void opensForThePassageTheWindowNames() {
        QVERIFY(!repair().open());
        QSignalSpy changed(&repair(), &PassageRepairFacade::changed);
        window_->repairSegmentID.set(passageID_);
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

        repair().setEngineIndex(2);
        QCOMPARE(repair().downloadNote(), QString::fromUtf8(PassageRepair::kFirstRetryDownloads.data()));
        repair().setAccepted(QStringLiteral("  "));
        QVERIFY(!repair().acceptEnabled());

        repair().done();
        settle();
        QVERIFY(!repair().open());
        QCOMPARE(window_->repairSegmentID.get(), std::nullopt);
    }

    void aRangeThatIsNoNumberIsRefusedAndARetryFillsTheReplacement() {
        window_->repairSegmentID.set(passageID_);
        settle();
        repair().setRange(QStringLiteral("vier"), QStringLiteral("7"));
        repair().retry();
        settle();
        QCOMPARE(repair().error(), QString::fromUtf8(PassageRepair::kInvalidRange.data()));

        repair().setRange(QStringLiteral("4,25"), QStringLiteral("6,5"));
        QCOMPARE(repair().rangeStart(), QStringLiteral("4,25"));
        repair().retry();
        settle();
        QCOMPARE(repair().error(), QString());
        QCOMPARE(repair().candidate(), QStringLiteral("We agreed to ship."));
        QCOMPARE(repair().accepted(), QStringLiteral("We agreed to ship."));

        repair().setVocabularyTerm(QStringLiteral("Nolt"));
        repair().accept();
        settle();
        QVERIFY(!repair().open());
        const Meeting& stored = *parts_->store->meeting(meetingID_);
        QCOMPARE(QString::fromStdString(stored.transcriptSegments[1].text), QStringLiteral("We agreed to ship."));
        QCOMPARE(stored.passageRevisions.size(), std::size_t(1));
        QCOMPARE(parts_->store->settings().get().synced.vocabulary, std::vector<std::string>{"Nolt"});
    }
};

NOLT_QT_TEST(PassageRepairFacadeTests)

#include "PassageRepairFacadeTests.moc"
