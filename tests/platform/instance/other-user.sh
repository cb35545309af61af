#!/usr/bin/env bash
# The running instance obeys only its own user: on a private bus that lets any user connect,
# ActivateAction from another user (setpriv to nobody) is refused with AccessDenied and reaches
# nothing, while the same call from the instance's own user is carried out, and another user's
# call after it is refused again.
#   other-user.sh <nolt-instance-peer>
# Skipped (77) without the right to change user.
set -euo pipefail
peer="$1"
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null || { echo "other-user: needs root and setpriv"; exit 77; }

dir="$(mktemp -d)"
chmod 755 "$dir"
trap 'kill "$primary" "$daemon" 2>/dev/null || true; rm -rf "$dir"' EXIT
cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$dir/bus.conf" --nofork &
daemon=$!
for _ in $(seq 100); do [ -S "$dir/bus" ] && break; sleep 0.05; done
chmod 777 "$dir/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"

mkfifo "$dir/input"
"$peer" <"$dir/input" >"$dir/primary.out" 2>&1 &
primary=$!
exec 3>"$dir/input"
for _ in $(seq 200); do grep -q '^primary$' "$dir/primary.out" && break; sleep 0.05; done
grep -q '^primary$' "$dir/primary.out" || { echo "other-user: the peer did not serve: $(cat "$dir/primary.out")"; exit 1; }

call() {
  "$@" gdbus call --session --dest app.nolt.Nolt --object-path /app/nolt/Nolt \
    --method org.freedesktop.Application.ActivateAction stop-notes '[]' '{}' 2>&1
}
refused="$(call setpriv --reuid=65534 --regid=65534 --clear-groups || true)"
case "$refused" in *AccessDenied*) ;; *) echo "other-user: another user's call was not refused: $refused"; exit 1 ;; esac
sleep 0.3
if grep -q '^action stop-notes$' "$dir/primary.out"; then echo "other-user: another user's call was carried out"; exit 1; fi
call env >/dev/null || { echo "other-user: the own user's call failed"; exit 1; }
for _ in $(seq 100); do grep -q '^action stop-notes$' "$dir/primary.out" && break; sleep 0.05; done
grep -q '^action stop-notes$' "$dir/primary.out" || { echo "other-user: the own user's call did not arrive"; exit 1; }
# The instance remembers the callers it found to be its user's, never another user's after them.
refused="$(call setpriv --reuid=65534 --regid=65534 --clear-groups || true)"
case "$refused" in *AccessDenied*) ;; *) echo "other-user: another user's call after the own user's was not refused: $refused"; exit 1 ;; esac
exec 3>&-
echo "other-user: another user refused, the own user obeyed"
