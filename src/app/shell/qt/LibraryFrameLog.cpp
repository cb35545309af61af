#include "app/shell/qt/LibraryFrameLog.h"

#include <QQuickWindow>

#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

LibraryFrameLog::LibraryFrameLog(QQuickWindow& window, const Published<bool>& loading, double startedAt)
    : window_(window), startedAt_(startedAt) {
    if (!loading.get()) {
        awaitFrame();
        return;
    }
    loaded_ = loading.observe([this](bool reading) {
        if (reading) return;
        loaded_.reset();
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
