// Who is calling a D-Bus method: the app obeys only programs of its own user, whose connection
// the bus vouches for (GetConnectionUnixUser). A connection found to be this user's is
// remembered by its unique name, which the bus never gives to another connection, so its
// later calls need no second question to the bus. Main thread, inside the delivery of a call.
#pragma once

#include <QDBusContext>

namespace nolt::DBusCaller {

// True for a call not delivered over D-Bus, or from a connection of this process's user;
// otherwise answers the call with AccessDenied and returns false.
bool isThisUser(const QDBusContext& context);

}  // namespace nolt::DBusCaller
