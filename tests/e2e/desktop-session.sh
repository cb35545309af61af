# Sourced first by the end-to-end scripts that run the whole app:
#
#   . desktop-session.sh SCRIPT [ARGUMENT...]
#
# Outside, it runs SCRIPT with its arguments again on a fresh home (HOME, the XDG folders,
# XDG_RUNTIME_DIR and TMPDIR in a temporary folder, removed afterwards) and a clean environment,
# inside a private D-Bus session, a private sound server (tests/support/services/sound-server.sh)
# and Xvfb, and exits with its status. Inside (NOLT_E2E_INSIDE set) it does nothing. With
# NOLT_E2E_BUS_CONFIG set, the D-Bus session uses that configuration file; NOLT_E2E_SCREEN
# (WIDTHxHEIGHT, 1280x800 by default) is the size of the screen, and inside it holds the size
# in force, which the screenshots take. A system bus
# (DBUS_SYSTEM_BUS_ADDRESS) and the sides of tests/support/services/network-pair.sh
# (NETWORK_PAIR) pass through, so the session can sit in one side of a network pair.

if [ -z "${NOLT_E2E_INSIDE:-}" ]; then
  session_home="$(mktemp -d -t nolt-e2e.XXXXXX)"
  trap 'rm -rf "$session_home"' EXIT
  mkdir -p "$session_home/home" "$session_home/runtime" "$session_home/tmp"
  chmod 700 "$session_home/runtime"
  session_status=0
  env -i PATH="$PATH" HOME="$session_home/home" XDG_DATA_HOME="$session_home/data" \
    XDG_STATE_HOME="$session_home/state" XDG_CONFIG_HOME="$session_home/config" \
    XDG_CACHE_HOME="$session_home/cache" XDG_RUNTIME_DIR="$session_home/runtime" \
    TMPDIR="$session_home/tmp" \
    QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}" QT_QUICK_CONTROLS_STYLE=Fusion \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    ${DBUS_SYSTEM_BUS_ADDRESS:+DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"} \
    ${NETWORK_PAIR:+NETWORK_PAIR="$NETWORK_PAIR"} NOLT_E2E_INSIDE=1 \
    NOLT_E2E_SCREEN="${NOLT_E2E_SCREEN:-1280x800}" \
    dbus-run-session ${NOLT_E2E_BUS_CONFIG:+--config-file="$NOLT_E2E_BUS_CONFIG"} -- "$(dirname "${BASH_SOURCE[0]}")/../support/services/sound-server.sh" \
    xvfb-run -a -s "-screen 0 ${NOLT_E2E_SCREEN:-1280x800}x24" "$@" || session_status=$?
  exit "$session_status"
fi
