/*
 * Translates between the stored call detection preferences and the values a QML view reads.
 * Nothing is cached: getters read the store on each call, and setters write a whole settings
 * object back. The setters emit nothing themselves; changed() comes from the store's settings
 * observer, so edits made elsewhere reach the view the same way.
 */
#include "app/nudges/qt/CallDetectionFacade.h"

#include "app/nudges/CallApp.h"

namespace nolt {

namespace {

QString note(CallAppKind kind) {
    if (kind == CallAppKind::browser)
        return QStringLiteral("Only when a calendar meeting with a video link is within ten minutes.");
    if (kind == CallAppKind::discord) return QStringLiteral("Off unless you turn it on.");
    return {};
}

}  // namespace

CallDetectionFacade::CallDetectionFacade(MeetingStore& store, const NotificationPermission& notifications,
                                         QObject* parent)
    : QObject(parent), store_(store), notifications_(notifications) {
    subscriptions_ += store_.settings().observe([this] { emit changed(); });
}

bool CallDetectionFacade::enabled() const { return store_.settings().get().device.callDetection.enabled; }

QList<CallAppValue> CallDetectionFacade::apps() const {
    QList<CallAppValue> rows;
    for (const CallApp& app : CallApp::all()) {
        // An app that cannot run here (FaceTime) would be a switch that does nothing.
        if (app.ids.empty()) continue;
        rows.append(CallAppValue{.kind = QString::fromUtf8(storedText(app.kind)),
                                 .name = QString::fromStdString(app.name),
                                 .note = note(app.kind)});
    }
    return rows;
}

CallSwitchesValue CallDetectionFacade::switches() const {
    const CallDetectionPreferences& preferences = store_.settings().get().device.callDetection;
    CallSwitchesValue on;
    // Covers the whole table, including apps that apps() leaves out for having no ids.
    for (const CallApp& app : CallApp::all()) on[app.kind] = isOn(preferences, app.kind);
    return on;
}

void CallDetectionFacade::setEnabled(bool enabled) {
    // Edits a copy of the current settings, so the other preferences are written back as they
    // were.
    AppSettings settings = store_.settings().get();
    settings.device.callDetection.enabled = enabled;
    store_.setSettings(std::move(settings));
}

void CallDetectionFacade::setAppOn(const QString& kind, bool on) {
    const std::optional<CallAppKind> known = callAppKindFromStoredText(kind.toStdString());
    // Returns before the store is touched, so an unknown kind causes no save.
    if (!known) return;
    AppSettings settings = store_.settings().get();
    setOn(settings.device.callDetection, *known, on);
    store_.setSettings(std::move(settings));
}

}  // namespace nolt
