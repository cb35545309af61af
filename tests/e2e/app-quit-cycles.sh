#!/usr/bin/env bash
# The app ends cleanly however soon it is quit: launches (a hundred unless told), each ended with SIGTERM as
# soon as its first frame is drawn, on a fresh home under Xvfb inside a private D-Bus session with
# a private sound server. Every one must end with 0; an abort inside the sound server's client
# library as the process ends fails the run.
#   app-quit-cycles.sh <nolt program> [cycles]
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
cycles="${2:-100}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/desktop-session.sh" "$here/app-quit-cycles.sh" "$nolt" "$cycles"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
out="$XDG_RUNTIME_DIR/nolt.out"
fail() { echo "app-quit-cycles: $*" >&2; [ -f "$out" ] && tail -40 "$out" >&2; exit 1; }
. "$here/window-tools.sh"

# The number of log lines matching $1 (the log is kept across launches).
count() {
  if [ -f "$log" ]; then grep -c "$1" "$log" || true; else echo 0; fi
}

started=$(date +%s.%N)
for cycle in $(seq "$cycles"); do
  : >"$out"
  "$nolt" >>"$out" 2>&1 &
  app=$!
  for _ in $(seq $((window_wait * 20))); do
    [ "$(count '"event":"window.firstFrame"')" -ge "$cycle" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  [ "$(count '"event":"window.firstFrame"')" -ge "$cycle" ] || {
    kill -KILL "$app" 2>/dev/null || true
    fail "launch $cycle never drew its first frame"
  }
  status=0
  kill -TERM "$app"
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "launch $cycle ended with $status"
done
echo "app-quit-cycles: $cycles launches ended with 0 in $(seconds_since "$started") s"
