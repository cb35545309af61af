#!/usr/bin/env bash
# Every way into a Settings tab taken by the keyboard alone (Tab, Space, Return, Escape, the
# menu's shortcut and the window's Ctrl+Page Down and Up through xdotool), on a fresh home, each
# from a fresh launch and again after Settings was shown and closed, worked by the names a person
# reads: the failed
# notes' question and its "Open AI & cost", Edit → "Settings…" by Ctrl+comma, the Setup tab's
# "Change how Nolt's AI works" and the Recording tab's "Review devices and test audio",
# whose recording setup page shows over Settings. After each way the tab it names is shown and
# the keyboard is inside the Settings window: what has the focus is in it, and Ctrl+Page Down
# and Ctrl+Page Up move between its tabs without the window being activated by the test.
# Only what leads up to a way (skipping the welcome, importing a spoken file and asking for its
# notes) goes through the accessibility actions. Screenshots of each tab reached go to the
# artifacts.
#   app-settings-keyboard.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-settings-keyboard.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-settings-keyboard: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

# The tabs in the order of the window's tab bar.
tabs=("Setup" "Recording" "Templates" "AI & cost" "Calendar" "Devices" "Privacy" "Storage" "Assistant" "Help")
tab_after() {
  local i
  for i in "${!tabs[@]}"; do [ "${tabs[$i]}" = "$1" ] && { echo "${tabs[$(((i + 1) % ${#tabs[@]}))]}"; return; }; done
  fail "no tab $1"
}

# The Settings window shows the tab $1 and has the keyboard: an object in it has the focus and
# the window's own keys move to the next tab and back. The screenshot goes to $2.
settings_has_keyboard_on() {
  local focused next
  wait_for_settings_tab "$1"
  focused="$(a11y focused --within "Settings")"
  [ -n "$focused" ] || fail "nothing in the Settings window has the keyboard focus"
  screenshot "$2"
  next="$(tab_after "$1")"
  keys ctrl+Next
  wait_for_settings_tab "$next"
  keys ctrl+Prior
  wait_for_settings_tab "$1"
}

close_settings_by_keyboard() {
  keys Escape
  wait_gone "Settings sections"
}

# The notes of the imported meeting fail on a fresh home (no writer is set up), and the question
# says so over the main window, which the person is using.
failed_notes_question() {
  wait_for_names "Notes weren't written" "Open AI & cost"
  a11y activate "Nolt"
}

# The question's own button, reached with Tab and pressed with Return.
open_ai_and_cost_from_the_question() {
  failed_notes_question
  tab_to "Open AI & cost"
  keys Return
  wait_gone "Notes weren't written"
}

# Edit → "Settings…" by its shortcut from the main window, then the Setup tab's "Change how
# Nolt's AI works" and the Recording tab's way to the recording setup page, by Tab and Space.
settings_ways_from_the_menu() {
  a11y activate "Nolt"
  keys ctrl+comma
  settings_has_keyboard_on "Setup" "e2e-settings-keyboard-$1-setup.png"
  tab_to "Change how Nolt's AI works"
  keys space
  settings_has_keyboard_on "AI & cost" "e2e-settings-keyboard-$1-ai.png"
  keys ctrl+Prior ctrl+Prior
  wait_for_settings_tab "Recording"
  tab_to "Review devices and test audio"
  keys space
  a11y wait "Set up recording" --within "Settings"
  screenshot "e2e-settings-keyboard-$1-recording-setup.png"
  # The page takes the keyboard from the tab under it; Escape closes only the page.
  [ -n "$(a11y focused --within "Set up recording")" ] || fail "nothing in the recording setup page has the focus"
  keys Escape
  wait_gone "Set up recording"
  wait_for_settings_tab "Recording"
  close_settings_by_keyboard
}

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
spoken="$XDG_RUNTIME_DIR/Standup notes.wav"
espeak-ng -v en-us -w "$spoken" "the budget review moves to thursday" || fail "espeak-ng failed"
import_recordings "$spoken"
wait_for_name_starting "⁨Standup notes⁩, "
press "$(a11y names | grep '^⁨Standup notes⁩, ' | sed -n 1p)"
wait_for_names "Saved recordings (1)"
press "Process audio"

# A fresh launch: the question's button opens Settings, never shown in this launch, on AI & cost.
window_wait=180 open_ai_and_cost_from_the_question
settings_has_keyboard_on "AI & cost" e2e-settings-keyboard-question-first.png
close_settings_by_keyboard

# Shown and closed once: the question again, from "Create notes", and its button again.
press "Create notes"
open_ai_and_cost_from_the_question
settings_has_keyboard_on "AI & cost" e2e-settings-keyboard-question-again.png
close_settings_by_keyboard
wait_for_names "Create notes"

# After Settings was shown and closed: the menu's ways.
settings_ways_from_the_menu again
stop_app

# A fresh launch on the same home: the menu's ways first, then the question's button after
# Settings was shown and closed.
start_app
wait_for_log '"event":"window.firstFrame"' 2
wait_for_name_starting "⁨Standup notes⁩, "
settings_ways_from_the_menu fresh
settings_ways_from_the_menu fresh-again
# The home shows the meeting too: it is opened from the sidebar's list.
press "$(a11y names --within "Library" | grep '^⁨Standup notes⁩, ' | sed -n 1p)" --within "Library"
press "Create notes"
open_ai_and_cost_from_the_question
settings_has_keyboard_on "AI & cost" e2e-settings-keyboard-question-after-menu.png
close_settings_by_keyboard
stop_app
echo "app-settings-keyboard: every way into a Settings tab taken by keyboard, from a fresh launch and after Settings was closed; screenshots in $artifacts/e2e-settings-keyboard-*.png"
