#!/usr/bin/python3
# Prints the accessible names of every object that the application named $1 shows through the
# accessibility bus (AT-SPI over D-Bus), one a line; ends with 1 when no such application is
# registered. The session's org.a11y.Bus gives the bus's address.
#   accessible-names.py <application name>
import sys

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"


def children(bus, name, path):
    node = bus.get_object(name, path, introspect=False)
    return node.GetChildren(dbus_interface=ACCESSIBLE)


def label(bus, name, path):
    node = bus.get_object(name, path, introspect=False)
    return str(node.Get(ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties"))


def main():
    wanted = sys.argv[1]
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(str(address))
    found = False
    for name, path in children(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
        if label(bus, name, path) != wanted:
            continue
        found = True
        pending, seen = [(str(name), str(path))], set()
        while pending:
            node = pending.pop()
            if node in seen:
                continue
            seen.add(node)
            text = label(bus, *node)
            if text:
                print(text)
            pending.extend((str(n), str(p)) for n, p in children(bus, *node))
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
