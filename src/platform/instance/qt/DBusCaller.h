// Who is calling a D-Bus method: the app obeys only programs of its own user, whose connection
// the bus vouches for (GetConnectionUnixUser). Main thread, inside the delivery of a call.
#pragma once

#include <QDBusContext>

namespace nolt::DBusCaller {

// True for a call not delivered over D-Bus, or from a connection of this process's user;
// otherwise answers the call with AccessDenied and returns false.
bool isThisUser(const QDBusContext& context);

}  // namespace nolt::DBusCaller
