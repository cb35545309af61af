// Logs "window.libraryShown", with the seconds since the top of main(), at the first frame the
// main window draws once the library is listed (MeetingStore::listed): the frame that lists the
// meetings, which the start-up benchmark times ("window.firstFrame" can come before the library
// is read). When the library is listed after the first frame, it asks the window for one more
// frame, since an empty library may change nothing on the screen.
//
// Main thread. The window and `listed` must outlive it.
#pragma once

#include <QMetaObject>
#include <QObject>

#include "app/base/Published.h"

class QQuickWindow;

namespace nolt {

class LibraryFrameLog : public QObject {
public:
    // `listed` is the store's: true once the library's meetings are listed.
    LibraryFrameLog(QQuickWindow& window, const Published<bool>& listed, double startedAt);

private:
    void awaitFrame();

    QQuickWindow& window_;
    double startedAt_;
    Subscription listed_;
    QMetaObject::Connection frame_;
};

}  // namespace nolt
