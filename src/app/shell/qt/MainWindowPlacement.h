// Keeps the main window's place between runs: at start it puts the window back where the last
// run left it (its frame when that still shows on a screen, its size alone otherwise, and
// neither when that size no longer fits the room the window has on its screen; then maximised
// if it was) and, once the library is read, opens the meeting that was open when that meeting
// still exists. Every move, resize and change of the open meeting is written to this device's
// defaults a moment after it settles, and at once when the keeper ends, so a run that is
// killed still leaves its last place. WindowPlacement holds the rules and the keys.
//
// Threads: main thread only; the window, the defaults, the store and the opener outlive the keeper.
#pragma once

#include <QObject>
#include <QTimer>

#include "app/base/Subscriptions.h"
#include "app/shell/WindowPlacement.h"

class QQuickWindow;

namespace nolt {

class MeetingOpener;
class MeetingStore;

class MainWindowPlacement : public QObject {
public:
    // A moment of quiet after a move or resize before it is written.
    static constexpr int settleMilliseconds = 400;

    // `store` and `opener` (the window's way into a meeting) are null when the library could not
    // be opened. The window tells the room it has by its properties `roomWidth` and `roomHeight`
    // (FittedWindow.qml).
    MainWindowPlacement(QQuickWindow& window, Defaults& defaults, MeetingStore* store, MeetingOpener* opener);
    ~MainWindowPlacement() override;

    // Writes the frame now; what a quit and the settle timer call.
    void save();

private:
    void restore();
    void restoreMeeting();
    void changed();

    QQuickWindow& window_;
    Defaults& defaults_;
    MeetingStore* store_;
    MeetingOpener* opener_;
    QTimer settle_;
    // The window's frame while it is neither maximised nor full screen.
    WindowPlacement::Frame normal_;
    bool maximized_ = false;
    std::optional<UUID> meetingToReopen_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
