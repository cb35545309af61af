#!/usr/bin/env bash
# The whole app as a new person first starts it: on a fresh home, with nothing recorded and no
# recording set up, nolt shows the welcome screen instead of the library (its accessibility tree
# names the headline and the three ways on) without writing a first-run record. A keyboard user
# starts on the demo, reaches "Set up recording" with Tab and opens the setup with Space, whose
# first step has its own button focused; a screen reader user goes
# back with the setup's "Back" and performs "Skip for now", and the library's home screen
# follows. The next launch opens on the library. Screenshots of the welcome screen and of the
# home screen after skipping go to the artifacts; SIGTERM ends each launch cleanly.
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
first_run_record="$XDG_DATA_HOME/Nolt/local/onboarding.json"

launch() {
  # Qt offers its accessibility tree only when asked to or when a screen reader runs.
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  wait_for_log '"event":"window.firstFrame"'
}

launch
wait_for_names "Meeting notes you can check against what was said." "Try a demo meeting (2 min)" \
  "Set up recording" "Skip for now"
screenshot e2e-first-run.png
[ ! -e "$first_run_record" ] || fail "looking at the welcome screen wrote a first-run record"

# The keyboard: the demo has the focus, Tab walks on to the next way, Space presses it, and the
# setup's first step has its own button focused.
a11y activate
wait_for_focus "Try a demo meeting (2 min)"
keys Tab
wait_for_focus "Set up recording"
keys space
wait_for_names "Step 1 of 4" "Back" "Continue"
wait_gone "Try a demo meeting (2 min)"
wait_for_focus "Continue"

# A screen reader: each control's own action.
press "Back"
wait_for_names "Try a demo meeting (2 min)"
press "Skip for now"
wait_for_names "New Meeting" "Search meetings and notes" "Your conversations, connected."
wait_gone "Set up recording"
screenshot e2e-first-run-skipped.png
stop_app
[ -e "$first_run_record" ] || fail "skipping the welcome screen wrote no first-run record"

# Skipped once, the welcome screen stays behind.
launch
wait_for_names "New Meeting" "Your conversations, connected."
wait_gone "Skip for now"
stop_app
echo "app-first-run: welcome screen shown and skipped with the keyboard and a screen reader's actions, screenshots in $artifacts/e2e-first-run.png and e2e-first-run-skipped.png"
