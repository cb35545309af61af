// Keeps the main window's place between runs: at start it puts the window back where the last
// run left it (its frame when that still shows on a screen, its size otherwise, then maximised
// if it was) and, once the library is read, reopens the meeting that was open when that meeting
// still exists. Every move, resize and change of the open meeting is written to this device's
// defaults a moment after it settles, and at once when the keeper ends, so a run that is
// killed still leaves its last place. WindowPlacement holds the rules and the keys.
//
// Threads: main thread only; the window, the defaults and the store outlive the keeper.
#pragma once

#include <QObject>
#include <QTimer>

#include "app/base/Subscriptions.h"
#include "app/shell/WindowPlacement.h"

class QQuickWindow;

namespace nolt {

class MeetingStore;

class MainWindowPlacement : public QObject {
public:
    // A moment of quiet after a move or resize before it is written.
    static constexpr int settleMilliseconds = 400;

    // `store` is null when the library could not be opened.
    MainWindowPlacement(QQuickWindow& window, Defaults& defaults, MeetingStore* store);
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
    QTimer settle_;
    // The window's frame while it is neither maximised nor full screen.
    WindowPlacement::Frame normal_;
    bool maximized_ = false;
    std::optional<UUID> meetingToReopen_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
