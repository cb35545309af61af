/*
 * Keeps the item's state, exports it through two adaptors and registers it with the desktop's
 * watcher. Setters store the new value before they emit, because the host answers a change signal
 * by reading the property back through the adaptor. Registration is a chain of two asynchronous
 * calls that ends in setAvailable(), so nothing here waits for the bus.
 */
#include "platform/tray/qt/StatusNotifierTray.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/tray/qt/DBusMenuAdaptor.h"
#include "platform/tray/qt/StatusNotifierItemAdaptor.h"

namespace nolt {

namespace {
constexpr const char* watcherPath = "/StatusNotifierWatcher";
constexpr const char* watcherInterface = "org.kde.StatusNotifierWatcher";
// A watcher answers at once; one that does not within this time is not serving.
constexpr int watcherTimeoutMilliseconds = 3000;
}  // namespace

// `watcher_` is built from the member `bus_`, since the parameter has been moved from by then;
// this holds because `bus_` is declared first.
StatusNotifierTray::StatusNotifierTray(QDBusConnection bus, QString id, QString title, QObject* parent)
    : Tray(parent), bus_(std::move(bus)), id_(std::move(id)), title_(std::move(title)),
      watcher_(QString::fromLatin1(watcherService), bus_, QDBusServiceWatcher::WatchForRegistration) {
    registerTrayTypes();
    // Each adaptor is owned by the plain object it is attached to, so the two pointers are not
    // deleted here.
    itemAdaptor_ = new StatusNotifierItemAdaptor(&item_, *this);
    menuAdaptor_ = new DBusMenuAdaptor(&menuObject_, *this);
    // Runs each time a watcher takes the name, so a restarted desktop shell gets the item again.
    // Before show() has exported the objects, registerWithWatcher() returns at once.
    connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
}

StatusNotifierTray::~StatusNotifierTray() {
    if (!exported_) return;
    bus_.unregisterObject(QString::fromLatin1(itemPath));
    bus_.unregisterObject(QString::fromLatin1(menuPath));
}

void StatusNotifierTray::show() {
    if (!bus_.isConnected()) return;
    if (!exported_) {
        exported_ = bus_.registerObject(QString::fromLatin1(itemPath), &item_, QDBusConnection::ExportAdaptors) &&
                    bus_.registerObject(QString::fromLatin1(menuPath), &menuObject_, QDBusConnection::ExportAdaptors);
    }
    // Comes after the export, since a host may read the properties as soon as it learns of the
    // item. A repeated show() skips the export and registers again.
    if (exported_) registerWithWatcher();
}

void StatusNotifierTray::registerWithWatcher() {
    if (!exported_) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath), QString::fromLatin1(watcherInterface),
        QStringLiteral("RegisterStatusNotifierItem"));
    // The item is named by its unique connection name; the host then looks for it at the standard
    // path, which is `itemPath`.
    call << bus_.baseService();
    auto* registering = new QDBusPendingCallWatcher(bus_.asyncCall(call, watcherTimeoutMilliseconds), this);
    connect(registering, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError()) {
            setAvailable(false);
            return;
        }
        // A watcher that says no host shows items keeps the item hidden; one that does not say
        // is taken at its registration.
        QDBusMessage ask =
            QDBusMessage::createMethodCall(QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask << QString::fromLatin1(watcherInterface) << QStringLiteral("IsStatusNotifierHostRegistered");
        auto* asking = new QDBusPendingCallWatcher(bus_.asyncCall(ask, watcherTimeoutMilliseconds), this);
        connect(asking, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
            answered->deleteLater();
            const QDBusPendingReply<QDBusVariant> host = *answered;
            // An error, such as a missing property, counts as hosted; only an answer of false
            // hides the item.
            setAvailable(host.isError() || host.value().variant().toBool());
        });
    });
}

void StatusNotifierTray::setAvailable(bool hosted) {
    if (hosted == available_) return;
    available_ = hosted;
    emit availableChanged();
}

// Images are not compared, so each call signals. Both signals go out because the attention icon
// reads the same pixmaps.
void StatusNotifierTray::setIcon(const QImage& image) {
    pixmaps_ = {TrayPixmap::of(image)};
    emit itemAdaptor_->NewIcon();
    emit itemAdaptor_->NewAttentionIcon();
}

void StatusNotifierTray::setToolTip(const QString& text) {
    if (text == toolTip_) return;
    toolTip_ = text;
    emit itemAdaptor_->NewToolTip();
}

void StatusNotifierTray::setLabel(const QString& text) {
    if (text == label_) return;
    label_ = text;
    emit itemAdaptor_->XAyatanaNewLabel(label_, label_);
}

void StatusNotifierTray::setNeedsAttention(bool attention) {
    if (attention == attention_) return;
    attention_ = attention;
    emit itemAdaptor_->NewStatus(status());
}

void StatusNotifierTray::setMenu(QList<TrayMenuEntry> entries) {
    if (entries == entries_) return;
    entries_ = std::move(entries);
    // The revision starts at 1, so the first changed menu is announced as 2, while an equal list
    // keeps the number. The parent 0 is the root: the host reloads the whole layout.
    ++revision_;
    emit menuAdaptor_->LayoutUpdated(revision_, 0);
}

// Checks the index against the rows held now: with three entries 3 is dropped, as are separators,
// text rows and disabled actions.
void StatusNotifierTray::choose(int index) {
    if (index < 0 || index >= entries_.size()) return;
    const TrayMenuEntry& entry = entries_.at(index);
    if (entry.kind != TrayMenuEntry::Kind::action || !entry.enabled) return;
    emit entryChosen(index);
}

}  // namespace nolt
