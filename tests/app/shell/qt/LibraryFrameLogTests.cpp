// The log line the start-up benchmark times: the first frame the main window draws once the
// library has been read, and never a frame drawn while it is still being read.
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/shell/qt/LibraryFrameLog.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// How many lines of the shared log name the event.
int shownLines() {
    const std::vector<std::string> lines = DiagnosticLog::shared().tail(20);
    return static_cast<int>(std::ranges::count_if(lines, [](const std::string& line) {
        return line.find(R"("event":"window.libraryShown")") != std::string::npos;
    }));
}

}  // namespace

class LibraryFrameLogTests : public QObject {
    Q_OBJECT

private slots:
    void init() {
        logs_.emplace();
        DiagnosticLog::shared().configure(logs_->path());
    }
    void cleanup() {
        DiagnosticLog::shared().configure(std::nullopt);
        logs_.reset();
    }

    void theFirstFrameAfterTheLibraryIsReadIsLoggedOnce() {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        Published<bool> loading(true);
        LibraryFrameLog frames(window, loading, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Frames drawn while the library is read are not the one that lists it.
        window.update();
        QTest::qWait(100);
        QCOMPARE(shownLines(), 0);
        // Nothing on the screen changes, yet a frame follows the read.
        loading.set(false);
        QTRY_COMPARE(shownLines(), 1);
        window.update();
        QTest::qWait(100);
        loading.set(true);
        loading.set(false);
        QTest::qWait(100);
        QCOMPARE(shownLines(), 1);
    }

    void aLibraryReadBeforeTheWindowIsLoggedAtItsFirstFrame() {
        Published<bool> loading(false);
        QQuickWindow window;
        window.resize(200, 100);
        LibraryFrameLog frames(window, loading, 0);
        window.show();
        QTRY_COMPARE(shownLines(), 1);
    }

private:
    std::optional<test::TemporaryDirectory> logs_;
};

NOLT_QT_TEST(LibraryFrameLogTests)
#include "LibraryFrameLogTests.moc"
