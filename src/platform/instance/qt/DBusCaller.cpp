#include "platform/instance/qt/DBusCaller.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QSet>

namespace nolt::DBusCaller {

namespace {

// The callers found to be this user's, as "<our connection's name>\n<their unique name>": the
// bus never gives a unique name to a second connection. Forgotten all at once when full, so
// that a long session's callers stay few.
QSet<QString>& vouched() {
    static QSet<QString> callers;
    return callers;
}
constexpr qsizetype kVouchedCallers = 64;

}  // namespace

bool isThisUser(const QDBusContext& context) {
    if (!context.calledFromDBus()) return true;
    const QDBusConnection connection = context.connection();
    const QString caller = connection.name() + QLatin1Char('\n') + context.message().service();
    if (vouched().contains(caller)) return true;
    QDBusConnectionInterface* bus = connection.interface();
    const QDBusReply<uint> user = bus ? bus->serviceUid(context.message().service()) : QDBusReply<uint>();
    if (user.isValid() && user.value() == ::getuid()) {
        if (vouched().size() >= kVouchedCallers) vouched().clear();
        vouched().insert(caller);
        return true;
    }
    context.sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Nolt answers only its own user's programs."));
    return false;
}

}  // namespace nolt::DBusCaller
