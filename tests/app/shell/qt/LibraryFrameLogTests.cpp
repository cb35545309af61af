// The log line the start-up benchmark times: the first frame the main window draws once the
// library is listed, and never a frame drawn before.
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

    void theFirstFrameAfterTheLibraryIsListedIsLoggedOnce() {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        Published<bool> listed(false);
        LibraryFrameLog frames(window, listed, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Frames drawn before the library is listed are not the one that lists it.
        window.update();
        QTest::qWait(100);
        QCOMPARE(shownLines(), 0);
        // Nothing on the screen changes, yet a frame follows the listing.
        listed.set(true);
        QTRY_COMPARE(shownLines(), 1);
        window.update();
        QTest::qWait(100);
        listed.set(false);
        listed.set(true);
        QTest::qWait(100);
        QCOMPARE(shownLines(), 1);
    }

    void aLibraryListedBeforeTheWindowIsLoggedAtItsFirstFrame() {
        Published<bool> listed(true);
        QQuickWindow window;
        window.resize(200, 100);
        LibraryFrameLog frames(window, listed, 0);
        window.show();
        QTRY_COMPARE(shownLines(), 1);
    }

private:
    std::optional<test::TemporaryDirectory> logs_;
};

NOLT_QT_TEST(LibraryFrameLogTests)
#include "LibraryFrameLogTests.moc"
