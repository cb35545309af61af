#!/bin/sh
# Runs a command against a PipeWire server of its own, with WirePlumber and pipewire-pulse,
# inside a private D-Bus session (dbus-run-session) in a fresh temporary folder:
#
#   pipewire-server.sh COMMAND [ARGUMENT...]
#   pipewire-server.sh                       prints PULSE_SERVER=... and serves until stopped
#
# The same devices as sound-server.sh: null sinks "speakers" (the default output) and "room",
# whose monitor is the default input; PULSE_SERVER names pipewire-pulse's socket, so libpulse
# clients are served by PipeWire. Everything ends with the command; the script exits with the
# command's status.
set -eu

if [ -z "${NOLT_PIPEWIRE_SESSION:-}" ]; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/nolt-pipewire.XXXXXXXX")
    trap 'rm -rf "$dir"' EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$dir/runtime"
    cat > "$dir/session.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    status=0
    NOLT_PIPEWIRE_SESSION="$dir" HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
        XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" PIPEWIRE_RUNTIME_DIR="$dir/runtime" \
        dbus-run-session --config-file="$dir/session.conf" -- "$0" "$@" || status=$?
    exit $status
fi

# Inside the session.
dir=$NOLT_PIPEWIRE_SESSION
servers=
stop_servers() {
    for pid in $servers; do kill "$pid" 2>/dev/null || true; done
    for pid in $servers; do wait "$pid" 2>/dev/null || true; done
    servers=
}
trap stop_servers EXIT

pipewire >"$dir/pipewire.log" 2>&1 &
servers="$!"
wireplumber >"$dir/wireplumber.log" 2>&1 &
servers="$servers $!"
pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
servers="$servers $!"

export PULSE_SERVER="unix:$dir/runtime/pulse/native"
tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ]; then
        echo "pipewire-server: pipewire-pulse did not start:" >&2
        cat "$dir"/*.log >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done
for sink in speakers room; do
    pactl load-module module-null-sink sink_name=$sink sink_properties=device.description=$sink >/dev/null
done
# The session manager chooses defaults once it sees the devices.
tries=0
until pactl set-default-sink speakers 2>/dev/null && pactl set-default-source room.monitor 2>/dev/null &&
    [ "$(pactl get-default-sink)" = speakers ] && [ "$(pactl get-default-source)" = room.monitor ]; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ]; then
        echo "pipewire-server: the null sinks did not become the defaults:" >&2
        pactl list short sinks >&2; pactl list short sources >&2
        exit 1
    fi
    sleep 0.1
done

if [ $# -eq 0 ]; then
    echo "PULSE_SERVER=$PULSE_SERVER"
    wait
    exit 0
fi

status=0
"$@" || status=$?
exit $status
