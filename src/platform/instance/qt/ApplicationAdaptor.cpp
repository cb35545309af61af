#include "platform/instance/qt/ApplicationAdaptor.h"

#include "platform/instance/AppInstance.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>

namespace nolt {

ApplicationAdaptor::ApplicationAdaptor(QObject* object, AppInstance& instance, const QDBusContext& context)
    : QDBusAbstractAdaptor(object), instance_(instance), context_(context) {}

bool ApplicationAdaptor::fromThisUser() {
    // A call that did not come over the bus (a direct slot call) has no peer to check.
    if (!context_.calledFromDBus()) return true;
    QDBusConnectionInterface* bus = context_.connection().interface();
    const QDBusReply<uint> caller = bus ? bus->serviceUid(context_.message().service()) : QDBusReply<uint>();
    if (caller.isValid() && caller.value() == ::getuid()) return true;
    context_.sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Nolt answers only its own user's programs."));
    return false;
}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    if (!fromThisUser()) return;
    if (instance_.activated) instance_.activated();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
    if (!fromThisUser()) return;
    std::vector<std::string> links;
    links.reserve(static_cast<std::size_t>(uris.size()));
    for (const QString& uri : uris) links.push_back(uri.toStdString());
    if (instance_.opened) instance_.opened(std::move(links));
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&) {
    if (!fromThisUser()) return;
    if (instance_.actionRequested) instance_.actionRequested(actionName.toStdString());
}

}  // namespace nolt
