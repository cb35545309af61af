#include "platform/instance/qt/DBusCaller.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>

namespace nolt::DBusCaller {

bool isThisUser(const QDBusContext& context) {
    if (!context.calledFromDBus()) return true;
    QDBusConnectionInterface* bus = context.connection().interface();
    const QDBusReply<uint> caller = bus ? bus->serviceUid(context.message().service()) : QDBusReply<uint>();
    if (caller.isValid() && caller.value() == ::getuid()) return true;
    context.sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Nolt answers only its own user's programs."));
    return false;
}

}  // namespace nolt::DBusCaller
