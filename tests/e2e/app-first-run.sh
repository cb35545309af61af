#!/usr/bin/env bash
# The whole app as a new person first starts it, at the session's 1280x800 screen: on a fresh
# home, with nothing recorded and no recording set up, nolt shows the welcome screen instead of
# the library (its accessibility tree names the headline and the three ways on) without writing a
# first-run record. The road from there (welcome, the setup's microphone and system-audio steps,
# the audio check, the AI step's "Finish" and the library's home) is gone once by keyboard alone
# (Tab, Space and Return through xdotool) and once, on another fresh home, by a screen reader's
# actions alone, the setup's "Back" included; after a passed check, Home no longer asks for one.
# A third fresh home performs "Skip for now", and the next launch opens on the library.
# Screenshots of the welcome screen, the check and the home screen after each road go to the
# artifacts; SIGTERM ends each launch cleanly.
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
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"
first_run_record() { echo "$XDG_DATA_HOME/Nolt/local/onboarding.json"; }

# A new person's home in the same desktop session: empty data, state, settings and cache.
fresh_home() {
  local home
  home="$(mktemp -d "$XDG_RUNTIME_DIR/home.XXXXXX")"
  export HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
  library="$XDG_DATA_HOME/Nolt"
}

# The app's window, made as large as the screen: 1280x800.
welcome() {
  start_app
  local window
  window="$(xdotool search --sync --onlyvisible --pid "$app" | sed -n 1p)"
  xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1280 800
  wait_for_names "Meeting notes you can check against what was said." "Try a demo meeting (2 min)" \
    "Set up recording" "Skip for now"
  [ ! -e "$(first_run_record)" ] || fail "looking at the welcome screen wrote a first-run record"
}

# The library's home after the setup: the check passed, so it asks for none.
home_after_setup() {
  wait_for_names "New Meeting" "Your conversations, connected."
  wait_gone "Set up recording"
  wait_gone "Start with a short recording check"
  [ -e "$(first_run_record)" ] || fail "finishing the setup wrote no first-run record"
  screenshot "$1"
}

# --- By keyboard alone ---------------------------------------------------------------------------
fresh_home
welcome
screenshot e2e-first-run.png
# The demo has the focus, Tab walks on to the next way, Space presses it, and each step has its
# own button focused.
a11y activate
wait_for_focus "Try a demo meeting (2 min)"
keys Tab
wait_for_focus "Set up recording"
keys space
wait_for_names "Step 1 of 4" "Back" "Continue"
wait_gone "Try a demo meeting (2 min)"
wait_for_focus "Continue"
keys Return
wait_for_names "Step 2 of 4" "Let Nolt hear the other people"
wait_for_focus "Continue"
keys Return
wait_for_names "Step 3 of 4" "Check that both sides are saved"
tab_to "$check_button"
keys space
speak_through_check
screenshot e2e-first-run-keyboard-check.png
tab_to "Continue"
keys Return
wait_for_names "Step 4 of 4" "Choose how Nolt's AI works"
# "Finish" is the default action, which Return performs wherever the focus is.
keys Return
home_after_setup e2e-first-run-keyboard-home.png
stop_app

# Set up once, the welcome screen stays behind.
start_app
wait_for_names "New Meeting" "Your conversations, connected."
wait_gone "Skip for now"
stop_app

# --- By a screen reader's actions alone ---------------------------------------------------------
fresh_home
welcome
press "Set up recording"
wait_for_names "Step 1 of 4" "Let Nolt hear your side of the call"
press "Back"
wait_for_names "Try a demo meeting (2 min)"
press "Set up recording"
wait_for_names "Step 1 of 4"
press "Continue"
wait_for_names "Step 2 of 4" "Let Nolt hear the other people"
press "Continue"
wait_for_names "Step 3 of 4" "Check that both sides are saved"
pass_audio_check
press "Continue"
wait_for_names "Step 4 of 4" "Choose how Nolt's AI works"
press "Finish"
home_after_setup e2e-first-run-actions-home.png
stop_app

# --- Skipped -------------------------------------------------------------------------------------
fresh_home
welcome
press "Skip for now"
wait_for_names "New Meeting" "Search meetings and notes" "Your conversations, connected."
wait_gone "Set up recording"
screenshot e2e-first-run-skipped.png
stop_app
[ -e "$(first_run_record)" ] || fail "skipping the welcome screen wrote no first-run record"
start_app
wait_for_names "New Meeting" "Your conversations, connected."
wait_gone "Skip for now"
stop_app
echo "app-first-run: the welcome screen, setup and audio check gone by keyboard alone and by a screen reader's actions alone, and skipped; screenshots in $artifacts/e2e-first-run*.png"
