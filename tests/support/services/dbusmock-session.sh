#!/bin/sh
# Runs a command on a private D-Bus session bus on which one python3-dbusmock template serves:
#
#   dbusmock-session.sh BUS_NAME TEMPLATE PARAMETERS COMMAND [ARGUMENT...]
#
# BUS_NAME is the name the template claims (waited for before the command starts); TEMPLATE is a
# dbusmock template name (notification_daemon) or the path of a template file (those beside this
# script, in dbusmock/); PARAMETERS is the template's JSON parameters ('{}' for none). BUS_NAME
# "none" starts no mock: a bare session bus on which nothing serves.
#
# The bus is private-session.sh's: a fresh temporary home, no activatable services, so nothing
# of the machine's own desktop starts on it. Bus, mock and home end with the command; the script
# exits with the command's status.
set -eu

if [ $# -lt 4 ]; then
    echo "usage: dbusmock-session.sh BUS_NAME TEMPLATE PARAMETERS COMMAND [ARGUMENT...]" >&2
    exit 2
fi

# Re-entered inside a private session bus (private-session.sh).
if [ -z "${NOLT_PRIVATE_SESSION:-}" ]; then
    exec "$(dirname "$0")/private-session.sh" "$0" "$@"
fi

# Inside the session.
name=$1 template=$2 parameters=$3
shift 3
mock=
stop_mock() {
    if [ -n "$mock" ]; then
        kill "$mock" 2>/dev/null || true
        wait "$mock" 2>/dev/null || true
    fi
}
trap stop_mock EXIT

if [ "$name" != none ]; then
    case $template in
        */*) ;;
        *) [ -f "$(dirname "$0")/dbusmock/$template.py" ] && template="$(cd "$(dirname "$0")" && pwd)/dbusmock/$template.py" ;;
    esac
    # Debian's python3-dbusmock belongs to /usr/bin/python3; another python3 on PATH may lack it.
    /usr/bin/python3 -m dbusmock --session --template "$template" --parameters "$parameters" \
        >"$HOME/mock.log" 2>&1 &
    mock=$!
    if ! gdbus wait --session --timeout 30 "$name"; then
        echo "dbusmock-session: the $template mock did not claim $name:" >&2
        cat "$HOME/mock.log" >&2
        exit 1
    fi
fi

status=0
"$@" || status=$?
exit $status
