#include "app/shell/qt/MainWindowPlacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QVariant>

#include <vector>

#include "app/people/MeetingOpener.h"
#include "app/store/MeetingStore.h"

namespace nolt {

namespace {

WindowPlacement::Frame frameOf(const QRect& rect) {
    return {.x = rect.x(), .y = rect.y(), .width = rect.width(), .height = rect.height()};
}

bool enlarged(QWindow::Visibility visibility) {
    return visibility == QWindow::Maximized || visibility == QWindow::FullScreen;
}

}  // namespace

MainWindowPlacement::MainWindowPlacement(QQuickWindow& window, Defaults& defaults, MeetingStore* store,
                                         MeetingOpener* opener)
    : window_(window), defaults_(defaults), store_(store), opener_(opener), normal_(frameOf(window.geometry())) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &MainWindowPlacement::save);
    restore();
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
        connect(&window_, signal, this, &MainWindowPlacement::changed);
    }
    connect(&window_, &QWindow::visibilityChanged, this, &MainWindowPlacement::changed);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindowPlacement::save);
    if (!store_ || !opener_) return;
    meetingToReopen_ = WindowPlacement::load(defaults_).meeting;
    subscriptions_ += store_->selectedID().observe([this](const std::optional<UUID>& id) {
        // The newest meeting a finished read selects is the library's choice, not the person's.
        if (store_->loading().get() || store_->selectingLoaded()) return;
        WindowPlacement::saveMeeting(id, defaults_);
    });
    if (store_->loading().get()) {
        subscriptions_ += store_->loading().observe([this](bool loading) {
            if (!loading) restoreMeeting();
        });
    } else {
        restoreMeeting();
    }
}

MainWindowPlacement::~MainWindowPlacement() { save(); }

void MainWindowPlacement::restore() {
    const WindowPlacement::Remembered remembered = WindowPlacement::load(defaults_);
    const QVariant roomWidth = window_.property("roomWidth");
    const QVariant roomHeight = window_.property("roomHeight");
    // A size left on a larger screen would put the window's edge and its buttons off this one.
    const bool fits = remembered.frame && (!roomWidth.isValid() || remembered.frame->width <= roomWidth.toInt()) &&
                      (!roomHeight.isValid() || remembered.frame->height <= roomHeight.toInt());
    if (fits) {
        std::vector<WindowPlacement::Frame> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.push_back(frameOf(screen->availableGeometry()));
        const WindowPlacement::Frame& frame = *remembered.frame;
        if (WindowPlacement::onScreen(frame, screens)) {
            window_.setGeometry(frame.x, frame.y, frame.width, frame.height);
        } else {
            window_.resize(frame.width, frame.height);
        }
        normal_ = frameOf(window_.geometry());
    }
    if (remembered.maximized) {
        maximized_ = true;
        window_.setVisibility(QWindow::Maximized);
    }
}

void MainWindowPlacement::restoreMeeting() {
    // Once: a later read (a restored backup) selects as the library says.
    const std::optional<UUID> meeting = std::exchange(meetingToReopen_, std::nullopt);
    if (!meeting) return;
    // Opened, not only selected: the newest meeting is the one a finished read has selected
    // already, and the window shows it only when it is opened.
    if (store_->meeting(*meeting)) {
        opener_->openMeeting(*meeting);
    } else {
        store_->select(std::nullopt);
    }
}

void MainWindowPlacement::changed() {
    // A hidden or minimised window (the quit hides it) keeps the state it was seen in.
    const QWindow::Visibility visibility = window_.visibility();
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) return;
    maximized_ = enlarged(visibility);
    if (!maximized_) normal_ = frameOf(window_.geometry());
    settle_.start();
}

void MainWindowPlacement::save() {
    settle_.stop();
    WindowPlacement::saveFrame(normal_, maximized_, defaults_);
}

}  // namespace nolt
