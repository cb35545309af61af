#!/usr/bin/env bash
# Runs a command beside two network namespaces, "a" and "b", joined by a veth pair (a's end
# 169.254.31.1/16, b's 169.254.31.2/16, IPv4 link-local only), each with its own avahi-daemon
# on its own private system bus:
#   network-pair.sh <command> [arguments...]
# The command runs in a third, empty network namespace and reaches the sides through helpers:
#   $NETWORK_PAIR/in a <command...>    runs a command inside side a, its bus in
#                                      DBUS_SYSTEM_BUS_ADDRESS (likewise "in b")
#   $NETWORK_PAIR/avahi a stop|start   stops or starts side a's avahi-daemon (its bus stays)
# Everything runs inside a PID namespace whose first process is this script, so the daemons,
# the namespaces and whatever the command left behind end with the command. The command's exit
# status is the script's; 77 (skipped) only when the kernel refuses to make the namespaces.
#
# As an ordinary user the namespaces are made inside a user namespace (`unshare -r`); as root
# without one, which is also what works inside a chroot (the kernel refuses a user namespace
# there). avahi-daemon cannot drop to its "avahi" user inside a user namespace, nor hand its
# runtime folder to it (that user is not mapped), so it runs with --no-drop-root and without
# its chroot, and sees a passwd and group bind-mounted over its own in which "avahi" is root.
# Each daemon gets its own /run (its pid file and socket) in a mount namespace of its own, and
# a host name of its own, since both sides share the machine's.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  if [ "$#" -eq 0 ]; then echo "usage: network-pair.sh <command> [arguments...]" >&2; exit 2; fi
  self="$(readlink -f "$0")"
  flags=(--net --mount --pid --fork --mount-proc --kill-child)
  if [ "$(id -u)" -ne 0 ]; then flags=(--map-root-user "${flags[@]}"); fi
  if ! reason="$(unshare "${flags[@]}" true 2>&1)"; then
    echo "network-pair: the kernel refuses the namespaces: $reason" >&2
    exit 77
  fi
  exec unshare "${flags[@]}" "$self" --inside "$@"
fi
shift

dir="$(mktemp -d -t nolt-netpair.XXXXXX)"
trap 'rm -rf "$dir"' EXIT
export NETWORK_PAIR="$dir"
ip link set lo up

# A namespace lives while a process holds it; the holders end with the PID namespace.
declare -A holder
for side in a b; do
  unshare --net sleep infinity &
  holder[$side]=$!
done
for side in a b; do
  for _ in $(seq 100); do
    [ "$(readlink "/proc/${holder[$side]}/ns/net")" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.01
  done
  echo "/proc/${holder[$side]}/ns/net" >"$dir/$side.ns"
done

ip link add veth-a type veth peer name veth-b
ip link set veth-a netns "${holder[a]}"
ip link set veth-b netns "${holder[b]}"
declare -A address=([a]=169.254.31.1 [b]=169.254.31.2)
for side in a b; do
  nsenter --net="$(cat "$dir/$side.ns")" sh -c "
    ip link set lo up
    ip addr add ${address[$side]}/16 dev veth-$side
    ip link set veth-$side multicast on up"
done

{ grep -v '^avahi:' /etc/passwd || true; echo 'avahi:x:0:0:Avahi:/run/avahi-daemon:/usr/sbin/nologin'; } >"$dir/passwd"
{ grep -v '^avahi:' /etc/group || true; echo 'avahi:x:0:'; } >"$dir/group"

for side in a b; do
  mkdir -p "$dir/$side"
  cat >"$dir/$side/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/$side/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  cat >"$dir/$side/avahi-daemon.conf" <<CONF
[server]
host-name=nolt-side-$side
use-ipv4=yes
use-ipv6=no
allow-interfaces=veth-$side
enable-dbus=yes
ratelimit-interval-usec=0
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
publish-addresses=yes
[reflector]
enable-reflector=no
CONF
  nsenter --net="$(cat "$dir/$side.ns")" dbus-daemon --config-file="$dir/$side/bus.conf" --nofork --nopidfile \
    >"$dir/$side/bus.log" 2>&1 &
  echo "unix:path=$dir/$side/system_bus_socket" >"$dir/$side/bus"
done

cat >"$dir/in" <<'HELPER'
#!/usr/bin/env bash
# in <side> <command...>: runs the command inside that side's namespace with its system bus.
set -euo pipefail
pair="$(dirname "$(readlink -f "$0")")"
side="$1"; shift
DBUS_SYSTEM_BUS_ADDRESS="$(cat "$pair/$side/bus")" exec nsenter --net="$(cat "$pair/$side.ns")" "$@"
HELPER
cat >"$dir/avahi" <<'HELPER'
#!/usr/bin/env bash
# avahi <side> start|stop: starts that side's avahi-daemon (waiting until it serves on its bus)
# or stops it (waiting until it has gone).
set -euo pipefail
pair="$(dirname "$(readlink -f "$0")")"
side="$1"
case "$2" in
  start)
    "$pair/in" "$side" unshare --mount sh -c '
      mount -t tmpfs tmpfs /run && mount --bind "$2/passwd" /etc/passwd && mount --bind "$2/group" /etc/group &&
      exec avahi-daemon --no-drop-root --no-chroot --no-rlimits --no-proc-title -f "$1"' \
      sh "$pair/$side/avahi-daemon.conf" "$pair" >>"$pair/$side/avahi.log" 2>&1 &
    echo $! >"$pair/$side/avahi.pid"
    for _ in $(seq 300); do
      if DBUS_SYSTEM_BUS_ADDRESS="$(cat "$pair/$side/bus")" dbus-send --system --print-reply \
          --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetState 2>/dev/null | grep -q 'int32 2'; then
        exit 0
      fi
      sleep 0.05
    done
    echo "network-pair: avahi-daemon of side $side did not start:" >&2
    cat "$pair/$side/avahi.log" >&2
    exit 1 ;;
  stop)
    pid="$(cat "$pair/$side/avahi.pid")"
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done ;;
  *) echo "avahi: start or stop" >&2; exit 2 ;;
esac
HELPER
chmod +x "$dir/in" "$dir/avahi"

for side in a b; do
  for _ in $(seq 300); do [ -S "$dir/$side/system_bus_socket" ] && break; sleep 0.02; done
  "$dir/avahi" "$side" start
done

status=0
"$@" || status=$?
exit "$status"
