/*
 * Keeps a small floating window in step with the app model. The observers set in start() lead to
 * refresh(), which reduces the model, the settings and the audio check to one
 * RecordingIndicatorState, signals QML and hides or shows the window. showPill() makes the window
 * on first need and place() puts it on a screen, while rememberPosition() stores where it was
 * moved to. The stop and pause buttons send requests to the model and leave state_ alone, so the
 * window changes once the model does.
 */
#include "app/guards/qt/RecordingIndicator.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <xcb/xcb.h>

#include <charconv>

#include "app/guards/PillPlacement.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

namespace {

using Mode = RecordingIndicatorState::Mode;

constexpr std::string_view kPillView = "qrc:/qt/qml/Nolt/RecordingPill.qml";

DiagnosticValue kindOf(Mode mode) {
    return mode == Mode::audioCheck ? DiagnosticValue::token("audioCheck") : DiagnosticValue::token("recording");
}

// Waits for the server's answer, one round trip per name. The 0 passed to xcb_intern_atom has the
// server create a name it does not know yet, so XCB_ATOM_NONE means the request failed.
xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    // XCB allocates replies with malloc and leaves freeing them to the caller.
    std::free(reply);
    return found;
}

// Asks the window manager to keep the mapped window above the others and on every workspace
// (the _NET_WM_STATE client message of the EWMH; Qt's flags give neither on every manager).
void floatAboveEverywhere(QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform answers for X11 without a connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = atom(connection, "_NET_WM_STATE_ABOVE");
    message.data.data32[2] = atom(connection, "_NET_WM_STATE_STICKY");
    message.data.data32[3] = 1;  // from an application
    // Sent to the root window with the substructure masks, because that is where a window manager
    // listens for such requests.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Every workspace, for managers that read the desktop number instead of the state.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_client_message_event_t desktop = message;
    desktop.type = atom(connection, "_NET_WM_DESKTOP");
    desktop.data.data32[0] = allDesktops;
    desktop.data.data32[1] = 1;
    desktop.data.data32[2] = 0;
    desktop.data.data32[3] = 0;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&desktop));
    // XCB buffers requests, so without the flush both messages could sit unsent.
    xcb_flush(connection);
}

// Reads back what rememberPosition() writes, two whole numbers with one space between. "120 40"
// gives (120, 40); "120", "120  40" and "120 40px" give nothing, and place() then keeps the
// default origin.
std::optional<QPoint> parsePosition(const std::string& text) {
    int x = 0, y = 0;
    const char* end = text.data() + text.size();
    auto [afterX, xError] = std::from_chars(text.data(), end, x);
    if (xError != std::errc() || afterX == end || *afterX != ' ') return std::nullopt;
    auto [afterY, yError] = std::from_chars(afterX + 1, end, y);
    if (yError != std::errc() || afterY != end) return std::nullopt;
    return QPoint(x, y);
}

PillPlacement::Area areaOf(const QRect& visible) {
    return {visible.x(), visible.y(), visible.width(), visible.height()};
}

QPoint clamped(QPoint origin, QSize size, const QRect& visible) {
    const PillPlacement::Point inside =
        PillPlacement::clamped({origin.x(), origin.y()}, size.width(), size.height(), areaOf(visible));
    return {inside.x, inside.y};
}

}  // namespace

RecordingIndicator::RecordingIndicator(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), tasks_(services_.loop) {
    // Starting a running timer begins its 50 ms again, so a burst of model changes ends in one
    // refresh() after the last of them.
    debounce_.setSingleShot(true);
    debounce_.setInterval(50);
    connect(&debounce_, &QTimer::timeout, this, &RecordingIndicator::refresh);
}

RecordingIndicator::~RecordingIndicator() {
    // The callback set in start() captures this, so it must be unhooked before the indicator goes;
    // the motion preference has to be alive here.
    if (services_.motion) services_.motion->changed = nullptr;
    // The pill has no parent to delete it. If it is already gone the QPointer gives null, and
    // deleting null does nothing.
    delete pill_.data();
}

// A prefix test, so "wayland-egl" counts too. refresh() folds the answer into showIndicator, as if
// the setting were off.
bool RecordingIndicator::pillSupported() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void RecordingIndicator::start(QQmlEngine& engine) {
    // engine_ doubles as the started mark; a second call would otherwise subscribe everything
    // twice.
    if (engine_) return;
    engine_ = &engine;
    AppModel& model = services_.model;
    const auto later = [this] { debounce_.start(); };
    subscriptions_ += model.activeID.observe(later);
    subscriptions_ += model.recordingPaused.observe(later);
    subscriptions_ += model.captureHealth.observe(later);
    subscriptions_ += model.diagnosticRunning.observe(later);
    subscriptions_ += model.audioCheck().secondsRemaining.observe(later);
    subscriptions_ += model.audioCheck().health.observe(later);
    // Settings changes skip the 50 ms wait but still pass through the event loop, so refresh()
    // does not run in the middle of the store's notification.
    subscriptions_ +=
        services_.store.settings().observe([this] { QTimer::singleShot(0, this, &RecordingIndicator::refresh); });
    if (services_.motion) {
        services_.motion->changed = [this] { emit reduceMotionChanged(); };
        services_.motion->start();
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { place(true); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { place(true); });
    refresh();
}

// Builds the state afresh from current values, so extra calls do no harm: an equal result ends it
// without a signal or window work. Health comes from the capture during a recording and from the
// audio check otherwise.
void RecordingIndicator::refresh() {
    const AppModel& model = services_.model;
    const bool recording = model.activeID.get().has_value();
    const RecordingIndicatorState next = RecordingIndicatorState::of(
        {.showIndicator = services_.store.settings().get().device.showRecordingIndicator && pillSupported(),
         .recording = recording,
         .paused = model.recordingPaused.get(),
         .audioCheckRunning = model.diagnosticRunning.get(),
         .audioCheckSecondsRemaining = model.audioCheck().secondsRemaining.get(),
         .health = recording ? model.captureHealth.get() : model.audioCheck().health.get()});
    if (next == state_) return;
    // Kept so that the log gets an entry only when the pill goes between hidden and shown;
    // recording to paused logs nothing.
    const Mode old = state_.mode;
    state_ = next;
    emit changed();
    if (state_.mode == Mode::hidden) {
        if (pill_) pill_->hide();
        if (old != Mode::hidden) DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.hidden");
        return;
    }
    showPill();
    if (old == Mode::hidden) {
        DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.shown",
                             {{DiagnosticField::kind, kindOf(state_.mode)}});
    }
}

// If the QML yields no window, pill_ stays null and the next changed state that is not hidden
// tries again.
void RecordingIndicator::showPill() {
    if (!pill_ && engine_) {
        QQmlComponent component(engine_, QUrl(QString::fromUtf8(kPillView.data(), kPillView.size())));
        QObject* made =
            component.createWithInitialProperties({{QStringLiteral("indicator"), QVariant::fromValue(this)}});
        pill_ = qobject_cast<QQuickWindow*>(made);
        if (!pill_) {
            delete made;
            DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.failed", DiagnosticLevel::error);
            return;
        }
        connect(pill_, &QWindow::xChanged, this, &RecordingIndicator::rememberPosition);
        connect(pill_, &QWindow::yChanged, this, &RecordingIndicator::rememberPosition);
        connect(pill_, &QWindow::widthChanged, this, [this] { place(true); });
    }
    if (!pill_) return;
    const bool wasVisible = pill_->isVisible();
    // Placed before show() so that the pill does not appear elsewhere and jump. The window manager
    // request follows show(), as it is meant for a mapped window.
    place(wasVisible);
    if (!wasVisible) {
        pill_->show();
        floatAboveEverywhere(*pill_);
    }
}

// keepPosition counts only while the pill is visible. Otherwise the primary screen is used, with
// the offset stored under its name or else the default origin. With an available area starting at
// (1920, 30), a stored "100 20" gives (2020, 50) before clamping.
void RecordingIndicator::place(bool keepPosition) {
    if (!pill_ || state_.mode == Mode::hidden) return;
    QScreen* screen = keepPosition && pill_->isVisible() ? pill_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect visible = screen->availableGeometry();
    const QSize size = pill_->size();
    const PillPlacement::Point first = PillPlacement::defaultOrigin(areaOf(visible), size.width(), size.height());
    QPoint origin(first.x, first.y);
    if (keepPosition && pill_->isVisible()) {
        origin = pill_->position();
    } else if (std::optional<std::string> stored =
                   services_.defaults.get<std::string>(std::string(positionPrefix) + screen->name().toStdString())) {
        if (std::optional<QPoint> offset = parsePosition(*stored)) origin = visible.topLeft() + *offset;
    }
    // Signals raised during setPosition() reach rememberPosition(), which returns at once while
    // placing_ is set.
    placing_ = true;
    pill_->setPosition(clamped(origin, size, visible));
    placing_ = false;
}

// Stores the offset from the available area's corner, not the desktop position, so the place still
// fits when the screen moves within the desktop layout.
void RecordingIndicator::rememberPosition() {
    if (!pill_ || placing_ || !pill_->isVisible() || !pill_->screen()) return;
    const QRect visible = pill_->screen()->availableGeometry();
    const QPoint inside = clamped(pill_->position(), pill_->size(), visible);
    if (inside != pill_->position()) {
        placing_ = true;
        pill_->setPosition(inside);
        placing_ = false;
    }
    const QPoint offset = inside - visible.topLeft();
    services_.defaults.set(std::string(positionPrefix) + pill_->screen()->name().toStdString(),
                           std::to_string(offset.x()) + " " + std::to_string(offset.y()));
}

QString RecordingIndicator::mode() const {
    switch (state_.mode) {
        case Mode::hidden: return QStringLiteral("hidden");
        case Mode::recording: return QStringLiteral("recording");
        case Mode::paused: return QStringLiteral("paused");
        case Mode::audioCheck: return QStringLiteral("audioCheck");
    }
    return {};
}

bool RecordingIndicator::collapsed() const { return services_.defaults.get<bool>(collapsedKey).value_or(false); }

QString RecordingIndicator::accessibleName() const {
    return state_.problem ? title() + QStringLiteral(", ") + problem() : title();
}

// The audio check and a recording end through different model calls. Stopping a recording is a
// coroutine, so it runs in tasks_ and may finish after this method returns.
void RecordingIndicator::stop() {
    DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.stopClicked",
                         {{DiagnosticField::kind, kindOf(state_.mode)}});
    if (state_.mode == Mode::audioCheck) {
        services_.model.stopCaptureDiagnostic();
        return;
    }
    tasks_.spawn(services_.model.stop(RecordingStopIntent::keep, true));
}

void RecordingIndicator::togglePause() {
    if (state_.mode == Mode::audioCheck) return;
    DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.pauseClicked",
                         {{DiagnosticField::kind, state_.mode == Mode::paused ? DiagnosticValue::token("resume")
                                                                              : DiagnosticValue::token("pause")}});
    // Asks the model itself, since state_ can trail it by the debounce time.
    if (services_.model.recordingPaused.get()) {
        services_.model.resumeRecording();
    } else {
        services_.model.pauseRecording();
    }
}

void RecordingIndicator::openNolt() { services_.app.activate(); }

void RecordingIndicator::toggleCollapse() {
    const bool now = !collapsed();
    services_.defaults.set(collapsedKey, now);
    DiagnosticLog::event(DiagnosticCategory::app, "recordingIndicator.collapsed",
                         {{DiagnosticField::state, DiagnosticValue::boolean(now)}});
    // state_ does not hold the collapsed flag, so refresh() would not announce the change; this
    // signal makes QML read it again.
    emit changed();
}

}  // namespace nolt
