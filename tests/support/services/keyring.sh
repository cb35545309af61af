#!/bin/sh
# Runs a command against a keyring of its own: a private D-Bus session (private-session.sh) in a
# fresh temporary home, with or without gnome-keyring's Secret Service, removed afterwards.
#
#   keyring.sh unlocked COMMAND [ARGUMENT...]   an unlocked login keyring
#   keyring.sh locked   COMMAND [ARGUMENT...]   a login keyring that exists but is locked
#   keyring.sh none     COMMAND [ARGUMENT...]   a session bus on which no Secret Service exists
#
# The bus knows no activatable services, so nothing starts a keyring (or an unlock prompt) by
# itself. gnome-keyring-daemon runs with --foreground: without it the daemon would outlive the
# session. Exits with the command's status.
set -eu

mode=${1:?usage: keyring.sh unlocked|locked|none COMMAND [ARGUMENT...]}
shift
case $mode in unlocked|locked|none) ;; *) echo "keyring.sh: unknown mode $mode" >&2; exit 2 ;; esac

# Re-entered inside a private session bus (private-session.sh).
if [ -z "${NOLT_PRIVATE_SESSION:-}" ]; then
    exec "$(dirname "$0")/private-session.sh" "$0" "$mode" "$@"
fi

# Inside the session.
daemon=
stop_daemon() {
    if [ -n "$daemon" ]; then
        kill "$daemon" 2>/dev/null || true
        wait "$daemon" 2>/dev/null || true
        daemon=
    fi
}
trap stop_daemon EXIT

# Starts the Secret Service; with a password on standard input it unlocks (or first creates)
# the login keyring.
start_daemon() {
    if [ "$1" = unlock ]; then
        printf 'nolt-test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets 2>/dev/null &
    else
        gnome-keyring-daemon --foreground --components=secrets </dev/null 2>/dev/null &
    fi
    daemon=$!
    gdbus wait --session --timeout 30 org.freedesktop.secrets
}

case $mode in
    unlocked)
        start_daemon unlock
        ;;
    locked)
        # Create the login keyring, then start again without its password: it stays locked.
        start_daemon unlock
        stop_daemon
        start_daemon locked
        ;;
    none) ;;
esac

status=0
"$@" || status=$?
exit $status
