// The app's main loop on a running Qt event loop: posts from any thread run on the main thread
// in order, timers fire in due order and cancelled ones never, tasks resume on it, and what it
// still holds when it goes is dropped.
#include <QTest>
#include <QThread>

#include <thread>

#include "app/base/qt/QtMainLoop.h"
#include "core/base/SystemClock.h"
#include "core/async/Awaitables.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Queued work runs here only while Qt processes events on the main thread, so the tests wait with
// QTRY_COMPARE, which keeps doing so until the value matches or its timeout ends.
class QtMainLoopTests : public QObject {
    Q_OBJECT

private:
    const SystemClock realClock;

private slots:
    void postsFromOtherThreadsRunOnTheMainThreadInOrder() {
        QtMainLoop loop{realClock};
        QVERIFY(loop.isCurrent());
        std::vector<int> ran;
        bool allOnMain = true;
        bool posterIsCurrent = true;
        std::thread poster([&] {
            posterIsCurrent = loop.isCurrent();
            for (int job = 0; job < 1000; ++job) {
                loop.post([&, job] {
                    allOnMain = allOnMain && loop.isCurrent();
                    ran.push_back(job);
                });
            }
        });
        // Until the join returns the main thread processes no events, so all 1000 posts are queued
        // before the first one runs. The join also makes reading posterIsCurrent here free of a
        // race.
        poster.join();
        QVERIFY(!posterIsCurrent);
        QTRY_COMPARE(ran.size(), std::size_t{1000});
        QVERIFY(allOnMain);
        QVERIFY(std::is_sorted(ran.begin(), ran.end()));
    }

    void timersFireInDueOrderAndCancelledOnesNever() {
        QtMainLoop loop{realClock};
        std::vector<std::string> fired;
        loop.after(0.03, MainLoop::Precision::precise, [&] { fired.push_back("last"); });
        const MainLoop::TimerID dropped =
            loop.after(0.01, MainLoop::Precision::coarse, [&] { fired.push_back("dropped"); });
        loop.after(0.01, MainLoop::Precision::precise, [&] { fired.push_back("first"); });
        loop.after(0.01, MainLoop::Precision::precise, [&] { fired.push_back("second"); });
        // A negative delay counts as already due, so this timer fires first although it is set
        // last.
        loop.after(-1, MainLoop::Precision::coarse, [&] { fired.push_back("now"); });
        loop.cancel(dropped);
        // Cancelling the same timer a second time must do no harm to the others.
        loop.cancel(dropped);
        QTRY_COMPARE(fired.size(), std::size_t{4});
        QCOMPARE(fired, (std::vector<std::string>{"now", "first", "second", "last"}));
    }

    void tasksResumeOnTheLoopAfterBackgroundWork() {
        QtMainLoop loop{realClock};
        ThreadPool pool(2, "test");
        TaskScope scope(loop);
        std::thread::id workedOn;
        bool resumedOnMain = false;
        int result = 0;
        scope.spawn([&]() -> Task<void> {
            const int value = co_await runOn(pool, [&] {
                workedOn = std::this_thread::get_id();
                return 42;
            });
            // Set before result, because the test stops waiting as soon as result is 42 and reads
            // this flag next.
            resumedOnMain = loop.isCurrent();
            result = value;
        });
        QTRY_COMPARE(result, 42);
        QVERIFY(resumedOnMain);
        QVERIFY(workedOn != std::this_thread::get_id());
    }

    void whatTheLoopStillHoldsIsDroppedWithIt() {
        bool ran = false;
        {
            // The loop goes at the end of this block before any event is processed, so neither the
            // post nor the zero-delay timer has had its turn.
            QtMainLoop loop{realClock};
            loop.post([&] { ran = true; });
            loop.after(0, MainLoop::Precision::coarse, [&] { ran = true; });
        }
        // Anything left behind in Qt's queues would run now and set ran.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!ran);
    }
};

NOLT_QT_TEST(QtMainLoopTests)
#include "QtMainLoopTests.moc"
