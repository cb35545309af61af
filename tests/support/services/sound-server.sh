#!/bin/sh
# Runs a command against a PulseAudio server of its own, in a fresh temporary folder:
#
#   sound-server.sh COMMAND [ARGUMENT...]
#   sound-server.sh                        prints PULSE_SERVER=... and serves until stopped
#
# The server has two null sinks: "speakers", the default output, and "room", whose monitor
# ("room.monitor") is the default input, so a test plays into "room" what the microphone should
# hear and records "speakers.monitor" to hear what the app played. PULSE_SERVER names the
# server's socket for the command (and for every libpulse client it starts). The server, its
# socket and the folder end with the command; the script exits with the command's status.
set -eu

dir=$(mktemp -d "${TMPDIR:-/tmp}/nolt-sound.XXXXXXXX")
server=
stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=
    fi
    rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$dir/runtime" "$dir/state"
cat > "$dir/server.pa" <<SCRIPT
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=speakers sink_properties=device.description=Speakers
load-module module-null-sink sink_name=room sink_properties=device.description=Room
set-default-sink speakers
set-default-source room.monitor
SCRIPT

# No user config, no autospawn, no idle exit: the server is exactly this script's.
HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" PULSE_RUNTIME_PATH="$dir/runtime/pulse" \
    PULSE_STATE_PATH="$dir/state" \
    pulseaudio --daemonize=no -n -F "$dir/server.pa" --exit-idle-time=-1 --use-pid-file=no \
    --log-target=file:"$dir/server.log" &
server=$!

export PULSE_SERVER="unix:$dir/native"
tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "sound-server: PulseAudio did not start:" >&2
        cat "$dir/server.log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done

if [ $# -eq 0 ]; then
    echo "PULSE_SERVER=$PULSE_SERVER"
    wait "$server"
    exit 0
fi

status=0
"$@" || status=$?
exit $status
