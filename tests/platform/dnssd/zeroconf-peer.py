#!/usr/bin/python3
# Debian's python3-zeroconf belongs to /usr/bin/python3; another python3 on PATH may lack it.
"""An independent DNS-SD end for the tests, over python3-zeroconf (IPv4 only).

  zeroconf-peer.py watch <type>
      prints "added <name> <k=v,...>", "updated <name> <k=v,...>" and "removed <name>" per event
  zeroconf-peer.py publish <name> <type> <port> <address> [k=v ...]
      announces the service, prints "published", then reads lines "txt k=v ..." (changes the TXT
      record in place, printing "updated") until its input ends
"""
import socket
import sys
import time

from zeroconf import IPVersion, ServiceBrowser, ServiceInfo, ServiceStateChange, Zeroconf


def txt_text(properties):
    items = []
    for key, value in sorted(properties.items()):
        items.append(key.decode() + "=" + ("" if value is None else value.decode()))
    return ",".join(items)


def pairs(items):
    return dict(item.split("=", 1) for item in items)


def watch(service_type):
    zc = Zeroconf(ip_version=IPVersion.V4Only)
    full_type = service_type + ".local."

    def changed(zeroconf, service_type, name, state_change):
        label = name[: -len(full_type) - 1]
        if state_change is ServiceStateChange.Removed:
            print("removed", label, flush=True)
            return
        info = zeroconf.get_service_info(service_type, name, timeout=3000)
        if info is None:
            return
        word = "added" if state_change is ServiceStateChange.Added else "updated"
        print(word, label, txt_text(info.properties), flush=True)

    ServiceBrowser(zc, full_type, handlers=[changed])
    try:
        sys.stdin.read()
    finally:
        zc.close()


def publish(name, service_type, port, address, items):
    zc = Zeroconf(ip_version=IPVersion.V4Only)
    full_type = service_type + ".local."

    def info_with(properties):
        return ServiceInfo(full_type, name + "." + full_type, port=int(port), properties=properties,
                           addresses=[socket.inet_aton(address)], server="zeroconf-peer.local.")

    zc.register_service(info_with(pairs(items)))
    print("published", flush=True)
    for line in sys.stdin:
        words = line.split()
        if words and words[0] == "txt":
            zc.update_service(info_with(pairs(words[1:])))
            print("updated", flush=True)
    zc.unregister_all_services()
    zc.close()


if __name__ == "__main__":
    if sys.argv[1] == "watch":
        watch(sys.argv[2])
    else:
        publish(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:])
