// Serves org.freedesktop.Application on the object it is made for: later launches call Open,
// ActivateAction and Activate, and the adaptor hands each call to the AppInstance's handlers.
// Only this user's own programs are obeyed: a call from a connection of another user (a bus
// that lets others in) is answered with AccessDenied and does nothing.
// Main thread (QtDBus delivers calls to the thread of the object).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace nolt {

class AppInstance;

class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // `instance` must outlive the adaptor; `object` becomes its parent. QtDBus keeps the call
    // being delivered in the parent's `context`.
    ApplicationAdaptor(QObject* object, AppInstance& instance, const QDBusContext& context);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    // Whether the caller runs as this process's user; refuses the call otherwise.
    bool fromThisUser();

    AppInstance& instance_;
    const QDBusContext& context_;
};

}  // namespace nolt
