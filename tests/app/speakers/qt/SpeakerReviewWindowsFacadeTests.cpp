// The speaker review windows over the real meeting store and app model: one window per meeting,
// the same meeting asked for again brings its window forward with its state kept, closing drops
// it, and a window follows a change made elsewhere at the next turn of the event loop.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/speakers/SpeakerReviewEditing.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "app/speakers/qt/SpeakerReviewWindowsFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/EnginelessSpeakerFinder.h"
#include "support/app/FakePassagePlayer.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Runs the review windows facade against a real store and model, with a fake player for the sound
// and a speaker finder that has no engine. For each test, init builds the parts in order of
// dependence and cleanup drops them in reverse. A test stores a meeting with insert, opens it by
// id, and reads the outcome back through window and count, which go through the same QML list
// property that a view would use. Signal spies count the announcements, so a needless extra one
// fails as surely as a missing one where the count is exact.
class SpeakerReviewWindowsFacadeTests : public QObject {
    Q_OBJECT

private:
    // An index at or past the count gives null, so the list's own accessor is reached only with an
    // index below the count.
    SpeakerReviewFacade* window(qsizetype index) {
        QQmlListProperty<SpeakerReviewFacade> list = windows_->windows();
        return index < list.count(&list) ? list.at(&list, index) : nullptr;
    }
    qsizetype count() {
        QQmlListProperty<SpeakerReviewFacade> list = windows_->windows();
        return list.count(&list);
    }
    UUID insert(std::string_view title) {
        Meeting meeting = test::twoVoiceMeeting();
        meeting.title = std::string(title);
        // The id is copied out first, because the meeting is moved into the store on the next
        // line.
        const UUID id = meeting.id;
        // On failure QVERIFY leaves its enclosing function with a bare return, which a function
        // returning a UUID can't contain. The lambda gives it a void function to leave, so after a
        // failure insert still goes on to return the id.
        [&] { QVERIFY(parts_->store->insertImported(std::move(meeting), false).has_value()); }();
        return id;
    }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<SpeakerReviewEditing> editing_;
    std::unique_ptr<SpeakerFinder> finder_;
    std::unique_ptr<SpeakerReviewWindowsFacade> windows_;
    FakePassagePlayer audio_;

private slots:
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        MeetingStore& store = *parts_->store;
        editing_ = std::make_unique<SpeakerReviewEditing>(store, *parts_->model, parts_->loop.clock());
        finder_ = test::enginelessSpeakerFinder(*parts_);
        windows_ = std::make_unique<SpeakerReviewWindowsFacade>(
            SpeakerReviewWindow::Services{.store = store,
                                          .editing = *editing_,
                                          .finder = *finder_,
                                          .model = *parts_->model,
                                          .passages = audio_,
                                          .files = parts_->services.files});
    }
    void cleanup() {
        // The windows go first, since they were handed the editing, finder, store and model that
        // are released after them.
        windows_.reset();
        finder_.reset();
        editing_.reset();
        parts_.reset();
        // The player is a plain member that outlives each test, so its record is emptied here;
        // otherwise the exact count of plays in one test would include those of another.
        audio_.played.clear();
    }

    void eachMeetingHasOneWindowThatComesForwardWhenAskedAgain() {
        const UUID launch = insert("Launch");
        const UUID budget = insert("Budget");
        // Attached after both inserts, so it counts only what opening does to the list.
        QSignalSpy listed(windows_.get(), &SpeakerReviewWindowsFacade::windowsChanged);
        windows_->open(launch);
        QCOMPARE(count(), 1);
        SpeakerReviewFacade* first = window(0);
        QCOMPARE(first->meetingTitle(), QStringLiteral("Launch"));
        first->selectShown();
        // The move leaves something to undo, which a newly made window doesn't have; canUndo can
        // then tell a kept window from a new one.
        first->moveSelectedTo(first->moveIDs().at(1));
        QCOMPARE(first->result(), QStringLiteral("Selected passages moved."));

        QSignalSpy raised(first, &SpeakerReviewFacade::raiseRequested);
        // The id goes in as text here and as a UUID above, and both forms must lead to the same
        // window.
        windows_->open(QString::fromStdString(launch.text()));
        QCOMPARE(count(), 1);
        QCOMPARE(raised.count(), 1);
        // Its state is kept: the move can still be undone.
        QVERIFY(first->canUndo());

        windows_->open(budget);
        QCOMPARE(count(), 2);
        QCOMPARE(window(1)->meetingTitle(), QStringLiteral("Budget"));
        // Two openings made a window and announced one change each; asking for Launch again added
        // none.
        QCOMPARE(listed.count(), 2);

        first->close();
        // Budget moves from index 1 to 0, and a reopened Launch is therefore found at index 1.
        QCOMPARE(count(), 1);
        QCOMPARE(window(0)->meetingTitle(), QStringLiteral("Budget"));
        // Opened again, the meeting's window starts afresh.
        windows_->open(launch);
        QVERIFY(!window(1)->canUndo());
    }

    void aWindowFollowsAChangeMadeElsewhereAndPlaysAPassage() {
        const UUID launch = insert("Launch");
        windows_->open(launch);
        SpeakerReviewFacade* shown = window(0);
        QSignalSpy changed(shown, &SpeakerReviewFacade::changed);
        parts_->change(launch, [](Meeting& meeting) { meeting.title = "Launch, renamed"; });
        // The change arrives through the event loop, which this macro keeps running until the
        // titles match or time runs out. A plain compare would look too early.
        QTRY_COMPARE(shown->meetingTitle(), QStringLiteral("Launch, renamed"));
        QVERIFY(changed.count() >= 1);
        const QString passage = shown->passages().at(0).passageID;
        shown->listen(passage);
        // No turn of the event loop runs between listen and this check, so the passage must reach
        // the player before listen returns.
        QCOMPARE(audio_.played.size(), 1U);
        QCOMPARE(QString::fromStdString(audio_.played[0].id.text()), passage);
        shown->offerNameForPassage(passage);
        QVERIFY(shown->pendingName());
        shown->cancelName();
        QVERIFY(!shown->pendingName());
    }
};

NOLT_QT_TEST(SpeakerReviewWindowsFacadeTests)

#include "SpeakerReviewWindowsFacadeTests.moc"
