#include "platform/instance/qt/ApplicationAdaptor.h"

#include "platform/instance/AppInstance.h"

namespace nolt {

ApplicationAdaptor::ApplicationAdaptor(QObject* object, AppInstance& instance)
    : QDBusAbstractAdaptor(object), instance_(instance) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    if (instance_.activated) instance_.activated();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
    std::vector<std::string> links;
    links.reserve(static_cast<std::size_t>(uris.size()));
    for (const QString& uri : uris) links.push_back(uri.toStdString());
    if (instance_.opened) instance_.opened(std::move(links));
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&) {
    if (instance_.actionRequested) instance_.actionRequested(actionName.toStdString());
}

}  // namespace nolt
