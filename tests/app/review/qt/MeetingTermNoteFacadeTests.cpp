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
#include "support/app/qt/DetailFacadeParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class MeetingTermNoteFacadeTests : public QObject {
    Q_OBJECT

private:
    MeetingTermNoteFacade& termNote() { return *built_.facades->termNote(); }
    const Meeting& meeting() { return *built_.parts->store->meeting(meetingID_); }

    test::DetailFacadeParts built_;
    UUID meetingID_;

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(built_.open());
        meetingID_ = built_.parts->newMeeting();
        built_.parts->store->select(meetingID_);
    }

    void cleanup() {
        built_.close();
        QLocale::setDefault(QLocale::c());
    }

    void opensWithTheTimeSinceARecordingMeetingStartedAndKeepsWhatIsTyped() {
        const double now = built_.parts->loop.clock().now().secondsSinceReferenceDate();
        QVERIFY(built_.parts->store->modify(
            meetingID_,
            [&](Meeting& m) {
                m.state = Meeting::State::recording;
                m.startedAt = Timestamp(now - 75.5);
            },
            MeetingStore::SaveTiming::immediate));
        QVERIFY(!termNote().open());
        QSignalSpy changed(&termNote(), &MeetingTermNoteFacade::changed);
        built_.window->showTermNote.set(true);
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
        QVERIFY(!built_.window->showTermNote.get());
        QCOMPARE(meeting().termNotes.size(), std::size_t(1));
        QCOMPARE(meeting().termNotes[0].effectiveAfterSeconds, 12.5);

        // The next opening starts from the meeting again, not from what was typed before.
        built_.window->showTermNote.set(true);
        QCOMPARE(termNote().seconds(), QStringLiteral("75,5"));
        QCOMPARE(termNote().heardAs(), QString());
    }

    void aRefusalShowsTheMessageAndSecondsThatAreNoNumberAreRefused() {
        built_.window->showTermNote.set(true);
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
