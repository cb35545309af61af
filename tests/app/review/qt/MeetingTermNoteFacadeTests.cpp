// The term note sheet's face over the real store, as the window opens it for the selected
// meeting: the seconds field in the person's locale (a recording meeting's time since its start,
// then what was typed, never rewritten under the cursor), the refusal message and a save.
#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/detail/qt/DetailFacades.h"
#include "app/review/qt/MeetingTermNoteFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/DetailParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class MeetingTermNoteFacadeTests : public QObject {
    Q_OBJECT

private:
    MeetingTermNoteFacade& termNote() { return *facades_->termNote(); }
    const Meeting& meeting() { return *parts_->store->meeting(meetingID_); }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<MainWindowState> window_;
    std::unique_ptr<test::DetailParts> detailParts_;
    std::unique_ptr<DetailFacades> facades_;
    UUID meetingID_;

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        window_ = std::make_unique<MainWindowState>();
        detailParts_ = std::make_unique<test::DetailParts>(*parts_, *window_);
        facades_ = std::make_unique<DetailFacades>(detailParts_->services(), parts_->services.posix, "en_US");
        meetingID_ = parts_->newMeeting();
        parts_->store->select(meetingID_);
    }

    void cleanup() {
        facades_.reset();
        detailParts_.reset();
        window_.reset();
        parts_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void opensWithTheTimeSinceARecordingMeetingStartedAndKeepsWhatIsTyped() {
        const double now = parts_->loop.clock().now().secondsSinceReferenceDate();
        QVERIFY(parts_->store->modify(
            meetingID_,
            [&](Meeting& m) {
                m.state = Meeting::State::recording;
                m.startedAt = Timestamp(now - 75.5);
            },
            MeetingStore::SaveTiming::immediate));
        QVERIFY(!termNote().open());
        QSignalSpy changed(&termNote(), &MeetingTermNoteFacade::changed);
        window_->showTermNote.set(true);
        QVERIFY(changed.count() > 0);
        QVERIFY(termNote().open());
        QCOMPARE(termNote().title(), QStringLiteral("Add a meeting term note"));
        QCOMPARE(termNote().seconds(), QStringLiteral("75,5"));
        QCOMPARE(termNote().error(), QString());

        // A half-typed number stays as typed while other fields change.
        termNote().setSeconds(QStringLiteral("12,"));
        termNote().setHeardAs(QStringLiteral("Jo Anna"));
        QCOMPARE(termNote().seconds(), QStringLiteral("12,"));
        termNote().setSeconds(QStringLiteral("12,5"));
        termNote().setCanonical(QStringLiteral("Joanna"));
        termNote().save();
        QVERIFY(!termNote().open());
        QVERIFY(!window_->showTermNote.get());
        QCOMPARE(meeting().termNotes.size(), std::size_t(1));
        QCOMPARE(meeting().termNotes[0].effectiveAfterSeconds, 12.5);

        // The next opening starts from the meeting again, not from what was typed before.
        window_->showTermNote.set(true);
        QCOMPARE(termNote().seconds(), QStringLiteral("75,5"));
        QCOMPARE(termNote().heardAs(), QString());
    }

    void aRefusalShowsTheMessageAndSecondsThatAreNoNumberAreRefused() {
        window_->showTermNote.set(true);
        QCOMPARE(termNote().seconds(), QStringLiteral("0"));
        termNote().setHeardAs(QStringLiteral("Jo Anna"));
        termNote().setCanonical(QStringLiteral("Joanna"));
        termNote().setSeconds(QStringLiteral("soon"));
        termNote().save();
        QVERIFY(termNote().open());
        QCOMPARE(termNote().error(),
                 QStringLiteral("Enter two different, short name or acronym phrases and a valid meeting time."));
        QVERIFY(meeting().termNotes.empty());
        termNote().cancel();
        QVERIFY(!termNote().open());
        QVERIFY(meeting().termNotes.empty());
    }
};

NOLT_QT_TEST(MeetingTermNoteFacadeTests)

#include "MeetingTermNoteFacadeTests.moc"
