#!/usr/bin/env bash
# Runs a command against a private system bus on which python3-dbusmock's logind template
# serves, as a test's stand-in for systemd-logind (or, with SYSTEM_BUS_MOCK=networkmanager, its
# NetworkManager template):
#   [SYSTEM_BUS_MOCK=networkmanager] logind-system-bus.sh <command> [arguments...]
# While the command runs, DBUS_SYSTEM_BUS_ADDRESS names the private bus; the bus and the mock
# end with the command, on any exit. The command's exit status is the script's.
set -euo pipefail

dir="$(mktemp -d -t nolt-logind.XXXXXX)"
bus_pid=""
mock_pid=""
cleanup() {
  if [ -n "$mock_pid" ]; then kill "$mock_pid" 2>/dev/null || true; wait "$mock_pid" 2>/dev/null || true; fi
  if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

cat >"$dir/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF

{ read -r address; read -r bus_pid; } < <(dbus-daemon --config-file="$dir/system.conf" --fork --print-address=1 --print-pid=1 2>/dev/null)
export DBUS_SYSTEM_BUS_ADDRESS="$address"

# Debian's python3-dbusmock belongs to /usr/bin/python3; another python3 on PATH may lack it.
template="${SYSTEM_BUS_MOCK:-logind}"
case "$template" in
  logind) service=org.freedesktop.login1 ;;
  networkmanager) service=org.freedesktop.NetworkManager ;;
  *) echo "logind-system-bus: no mock named $template" >&2; exit 2 ;;
esac
/usr/bin/python3 -m dbusmock --system --template "$template" >"$dir/mock.log" 2>&1 &
mock_pid=$!
if ! gdbus wait --system --timeout 30 "$service"; then
  echo "logind-system-bus: the $template mock did not start:" >&2
  cat "$dir/mock.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
