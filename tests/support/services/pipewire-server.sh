#!/bin/sh
# Runs a command against a PipeWire server of its own, with WirePlumber and pipewire-pulse,
# inside a private D-Bus session (private-session.sh) in a fresh temporary home:
#
#   pipewire-server.sh COMMAND [ARGUMENT...]
#   pipewire-server.sh                       prints PULSE_SERVER=... and serves until stopped
#
# The same devices as sound-server.sh: null sinks "speakers" (the default output) and "room",
# whose monitor is the default input; PULSE_SERVER names pipewire-pulse's socket, so libpulse
# clients are served by PipeWire. Everything ends with the command; the script exits with the
# command's status.
set -eu

# Re-entered inside a private session bus (private-session.sh).
if [ -z "${NOLT_PRIVATE_SESSION:-}" ]; then
    exec "$(dirname "$0")/private-session.sh" "$0" "$@"
fi

# Inside the session.
dir=$NOLT_PRIVATE_SESSION
export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR"
servers=
stop_servers() {
    for pid in $servers; do kill "$pid" 2>/dev/null || true; done
    for pid in $servers; do wait "$pid" 2>/dev/null || true; done
    servers=
}
trap stop_servers EXIT

# No Bluetooth: its monitor brings logind's seat watch, which fails where logind never ran (a
# container, a bare root) and takes the session manager down with it.
mkdir -p "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/80-no-bluetooth.lua"

# Each wait below lasts until what it waits for happens, which on a loaded machine can take long,
# bounded by the test's own time-out; a server that ends fails it at once, with the logs.
fail_if_a_server_ended() {
    for pid in $servers; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "pipewire-server: a server ended before $1:" >&2
            cat "$dir"/*.log >&2 2>/dev/null || true
            exit 1
        fi
    done
}

pipewire >"$dir/pipewire.log" 2>&1 &
servers="$!"
# Its clients give up at once when its socket is not there yet.
until [ -S "$PIPEWIRE_RUNTIME_DIR/pipewire-0" ]; do
    fail_if_a_server_ended "PipeWire listened"
    sleep 0.05
done
wireplumber >"$dir/wireplumber.log" 2>&1 &
servers="$servers $!"
pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
servers="$servers $!"

export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
until pactl info >/dev/null 2>&1; do
    fail_if_a_server_ended "pipewire-pulse answered"
    sleep 0.1
done
for sink in speakers room; do
    pactl load-module module-null-sink sink_name=$sink sink_properties=device.description=$sink >/dev/null
done
# The session manager takes the defaults once it has seen the devices. A wait that runs long
# says what the server has every half minute, since a test killed at its time-out shows only
# what it printed.
tries=0
until [ "$(pactl get-default-sink 2>/dev/null)" = speakers ] &&
    [ "$(pactl get-default-source 2>/dev/null)" = room.monitor ]; do
    fail_if_a_server_ended "the null sinks became the defaults"
    pactl set-default-sink speakers 2>/dev/null || true
    pactl set-default-source room.monitor 2>/dev/null || true
    tries=$((tries + 1))
    if [ $((tries % 300)) -eq 0 ]; then
        echo "pipewire-server: still waiting for the null sinks to become the defaults:" >&2
        pactl info >&2 2>/dev/null || true
        tail -n 20 "$dir/wireplumber.log" >&2 2>/dev/null || true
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
# A failure may be the server's: show what it said.
if [ $status -ne 0 ]; then
    for log in "$dir"/pipewire.log "$dir"/wireplumber.log "$dir"/pipewire-pulse.log; do
        echo "pipewire-server: the end of $(basename "$log"):" >&2
        tail -n 40 "$log" >&2 2>/dev/null || true
    done
fi
exit $status
