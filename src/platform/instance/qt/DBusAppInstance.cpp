#include "platform/instance/qt/DBusAppInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "platform/instance/qt/ApplicationAdaptor.h"

namespace nolt {

namespace {

constexpr const char* applicationInterface = "org.freedesktop.Application";
// A running instance answers at once; one that does not within this time is busy, and has the
// request queued. The launch stays connected meanwhile: the instance obeys only callers whose
// user it can still look up when it gets to the request.
constexpr int forwardTimeoutMilliseconds = 25000;

// The launch's activation token, so the desktop lets the running instance raise its window.
QVariantMap platformData() {
    QVariantMap data;
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty()) continue;
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(value));
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(value));
        break;
    }
    return data;
}

bool call(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(DBusAppInstance::serviceName),
                                                          QString::fromLatin1(DBusAppInstance::objectPath),
                                                          QString::fromLatin1(applicationInterface), method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, forwardTimeoutMilliseconds);
    // No answer in time: the request waits in the running instance's queue, which acts on it
    // once it is free again. Sending it again would act on it twice (two meetings for one
    // --start-notes).
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
        return true;
    }
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

DBusAppInstance::DBusAppInstance(QObject* parent) : QObject(parent) { new ApplicationAdaptor(this, *this, *this); }

DBusAppInstance::~DBusAppInstance() { release(); }

AppInstance::Role DBusAppInstance::claim(const LaunchRequest& request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) return Role::alone;
    if (!exported_)
        exported_ = bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors);
    if (!exported_) return Role::alone;

    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
            QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            owned_ = true;
            return Role::primary;
        }
        if (forward(request)) {
            release();
            return Role::forwarded;
        }
    }
    release();
    return Role::alone;
}

bool DBusAppInstance::forward(const LaunchRequest& request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QVariantMap data = platformData();
    if (!request.links.empty()) {
        QStringList uris;
        for (const std::string& link : request.links) uris.push_back(QString::fromStdString(link));
        if (!call(bus, QStringLiteral("Open"), {uris, data})) return false;
    }
    for (const std::string& action : request.actions) {
        if (!call(bus, QStringLiteral("ActivateAction"), {QString::fromStdString(action), QVariantList{}, data})) {
            return false;
        }
    }
    if (request.empty()) return call(bus, QStringLiteral("Activate"), {data});
    return true;
}

void DBusAppInstance::release() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (owned_) bus.unregisterService(QString::fromLatin1(serviceName));
    if (exported_) bus.unregisterObject(QString::fromLatin1(objectPath));
    owned_ = false;
    exported_ = false;
}

}  // namespace nolt
