#!/bin/sh
# Runs a command on a private D-Bus session bus, in a fresh temporary home that is removed
# afterwards:
#
#   private-session.sh COMMAND [ARGUMENT...]
#
# The bus knows no activatable services, so nothing of the machine's own desktop (a keyring, a
# notification server, a file manager) starts on it by itself. HOME, the XDG folders and
# XDG_RUNTIME_DIR lie in the temporary home, which NOLT_PRIVATE_SESSION names for the command;
# the service scripts beside this one use it to start their service inside the session they
# re-enter. Exits with the command's status.
set -eu

home=$(mktemp -d "${TMPDIR:-/tmp}/nolt-session.XXXXXXXX")
trap 'rm -rf "$home"' EXIT
trap 'exit 130' INT TERM
mkdir -m 700 "$home/runtime"
cat > "$home/session.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$home/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
status=0
NOLT_PRIVATE_SESSION="$home" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime" \
    dbus-run-session --config-file="$home/session.conf" -- "$@" || status=$?
exit $status
