/*
 * Waits for the library to be listed, then for the window's next swapped frame, and logs the time
 * since startedAt_.
 */
#include "app/shell/qt/LibraryFrameLog.h"

#include <QQuickWindow>

#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

LibraryFrameLog::LibraryFrameLog(QQuickWindow& window, const Published<bool>& listed, double startedAt)
    : window_(window), startedAt_(startedAt) {
    // Already listed: there may be no further change to observe, so the wait for a frame starts
    // now.
    if (listed.get()) {
        awaitFrame();
        return;
    }
    listed_ = listed.observe([this](bool shown) {
        if (!shown) return;
        // Stops observing, so a later change of the flag starts no second wait.
        listed_.reset();
        awaitFrame();
    });
}

void LibraryFrameLog::awaitFrame() {
    // Emitted on the render thread by a threaded render loop: the log is written here, after it.
    frame_ = connect(&window_, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(frame_);
        DiagnosticLog::event(DiagnosticCategory::app, "window.libraryShown", DiagnosticLevel::info,
                             {{DiagnosticField::sinceStartSeconds,
                               DiagnosticValue::seconds(SystemClock().monotonicSeconds() - startedAt_)}});
    });
    window_.update();
}

}  // namespace nolt
