// Serves org.freedesktop.Application on the object it is made for: later launches call Open,
// ActivateAction and Activate, and the adaptor hands each call to the AppInstance's handlers.
// Main thread (QtDBus delivers calls to the thread of the object).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace nolt {

class AppInstance;

class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // `instance` must outlive the adaptor; `object` becomes its parent.
    ApplicationAdaptor(QObject* object, AppInstance& instance);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    AppInstance& instance_;
};

}  // namespace nolt
