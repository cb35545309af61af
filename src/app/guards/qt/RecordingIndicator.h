// The floating recording pill: a small frameless tool window, above other windows and on every
// workspace, that shows whether Nolt records, is paused or runs the audio check, with the clock
// or the countdown and a short problem text, and whose buttons stop, pause or resume, bring
// Nolt forward and collapse the pill to a dot. It follows the app model (changes folded over
// 50 ms) and the device preference "Show a floating recording indicator"; its place is kept per
// screen and its collapsed state across launches, in this computer's defaults. Where the desktop
// asks for less motion, it tells the pill, whose dot then stops pulsing.
//
// On X11 the window asks the window manager for _NET_WM_STATE_ABOVE and _STICKY. On Wayland a
// window can neither stay above others nor be placed, so there is no pill: the tray's badge is
// the indicator there. No Linux desktop lets a window keep itself out of a screen share, so the
// pill shows in a shared screen; nothing here claims otherwise.
//
// Threads: main thread. The model, store, defaults and engine must outlive it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/base/AppLifecycle.h"
#include "app/base/Subscriptions.h"
#include "app/guards/RecordingIndicatorState.h"
#include "app/pipeline/AppModel.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "platform/defaults/Defaults.h"
#include "platform/desktop/MotionPreference.h"

class QQmlEngine;
class QQuickWindow;

namespace nolt {

class RecordingIndicator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app for its pill.")
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    // The desktop asks for less motion: the dot stays still.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    static constexpr std::string_view collapsedKey = "recordingIndicator.collapsed";
    static constexpr std::string_view positionPrefix = "recordingIndicator.position.";

    struct Services {
        MainLoop& loop;
        AppModel& model;
        MeetingStore& store;
        Defaults& defaults;
        // Brings the main window forward.
        AppLifecycle& app;
        // The desktop's wish for less motion, followed once started; none leaves motion on.
        MotionPreference* motion = nullptr;
    };

    explicit RecordingIndicator(Services services, QObject* parent = nullptr);
    ~RecordingIndicator() override;

    // Starts following the model; the pill is made in `engine` the first time it shows.
    void start(QQmlEngine& engine);
    // Whether this display server lets the pill float above other windows and be placed.
    static bool pillSupported();

    const RecordingIndicatorState& state() const { return state_; }
    QString mode() const;
    QString title() const { return QString::fromStdString(state_.title); }
    QString problem() const { return QString::fromStdString(state_.problem.value_or("")); }
    bool collapsed() const;
    QString accessibleName() const;
    bool reduceMotion() const { return services_.motion && services_.motion->reduceMotion(); }

    Q_INVOKABLE void stop();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void openNolt();
    Q_INVOKABLE void toggleCollapse();
    // The pill moved (dragged, or placed): keep it inside its screen and remember the place.
    Q_INVOKABLE void rememberPosition();

signals:
    void changed();
    void reduceMotionChanged();

private:
    void refresh();
    void showPill();
    void place(bool keepPosition);

    Services services_;
    QQmlEngine* engine_ = nullptr;
    QPointer<QQuickWindow> pill_;
    RecordingIndicatorState state_;
    QTimer debounce_;
    Subscriptions subscriptions_;
    bool placing_ = false;
    TaskScope tasks_;
};

}  // namespace nolt
