/*
 * Each slot asks DBusCaller about the caller first; when it returns early, the AccessDenied reply
 * has already been sent. Otherwise it turns the Qt arguments into standard strings and calls the
 * matching AppInstance handler.
 */
#include "platform/instance/qt/ApplicationAdaptor.h"

#include "platform/instance/AppInstance.h"
#include "platform/instance/qt/DBusCaller.h"

namespace nolt {

ApplicationAdaptor::ApplicationAdaptor(QObject* object, AppInstance& instance, const QDBusContext& context)
    : QDBusAbstractAdaptor(object), instance_(instance), context_(context) {}

bool ApplicationAdaptor::fromThisUser() { return DBusCaller::isThisUser(context_); }

void ApplicationAdaptor::Activate(const QVariantMap&) {
    if (!fromThisUser()) return;
    // With no handler set, the call still ends in a normal empty reply, so the calling launch
    // counts its request as forwarded.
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
