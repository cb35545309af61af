#!/usr/bin/env bash
# The whole app as a new person first starts it: on a fresh home, with nothing recorded and no
# recording set up, nolt shows the welcome screen instead of the library (its accessibility tree
# names the headline and the three ways on), and a screenshot of it goes to
# the artifacts; SIGTERM ends it cleanly without writing a first-run record.
#   app-first-run.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-first-run.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-first-run: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"

# Qt offers its accessibility tree only when asked to or when a screen reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"'
wait_for_names "Meeting notes you can check against what was said." "Try a demo meeting (2 min)" \
  "Set up recording" "Skip for now"

screenshot e2e-first-run.png

stop_app
[ ! -e "$XDG_DATA_HOME/Nolt/local/onboarding.json" ] || fail "looking at the welcome screen wrote a first-run record"
echo "app-first-run: welcome screen shown, screenshot in $artifacts/e2e-first-run.png"
