// AppInstance on the D-Bus session bus: the primary instance owns the name "app.nolt.Nolt" and
// serves org.freedesktop.Application on "/app/nolt/Nolt"; a later launch finds the name taken
// and calls Open (its links), ActivateAction (each verb) or Activate (neither) on the owner.
//
// The object is exported before the name is requested, so whoever sees the name can call it.
// When the owner cannot be reached (it is quitting and released nothing yet, or it hangs) the
// claim is tried once more; failing that, the launch runs alone and the library lock decides.
// Main thread; the bus connection is Qt's shared session connection.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include "platform/instance/AppInstance.h"

namespace nolt {

class DBusAppInstance final : public QObject, public AppInstance, public QDBusContext {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "app.nolt.Nolt";
    static constexpr const char* objectPath = "/app/nolt/Nolt";

    explicit DBusAppInstance(QObject* parent = nullptr);
    ~DBusAppInstance() override;

    Role claim(const LaunchRequest& request) override;

private:
    bool forward(const LaunchRequest& request);
    void release();

    bool exported_ = false;
    bool owned_ = false;
};

}  // namespace nolt
