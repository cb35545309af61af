#!/usr/bin/env bash
# Preparing for a meeting of the person's own calendar, for a new person on a fresh home whose
# only calendar is the one khal keeps (khal writes it; nothing of Nolt's is written by the test
# before nolt starts), worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Settings → "Calendar" → "Use this computer's calendars"
#     with khal's calendar folder chosen in the folder panel;
#   - the home screen's "TODAY" row of "Launch review", later today, has "Prep", which opens
#     "Prepare for Launch review": nothing related yet, and "Open meeting draft";
#   - "Open meeting draft" closes the sheet and shows the meeting of that title, selected;
#   - "Prep" again now offers "Open meeting" for it, and "Done" closes the sheet;
#   - the tray's menu (over DBusMenu, with dbusmock's StatusNotifierWatcher as the host) lists it
#     under "Start notes for", and choosing that row asks to record it.
# The person's clock is set to a zone where it is mid-day, so the meeting an hour ahead is today.
# A screenshot of the sheet goes to the artifacts.
#   app-preparation.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-preparation.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-preparation: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

. "$here/calendar-tools.sh"
midday_zone

# The person's khal, with one calendar and "Launch review" an hour from now.
khal_calendars work
khal new -a work "$(date -d '+1 hour' +%H:00)" "$(date -d '+1 hour' +%H:30)" "Launch review" >/dev/null ||
  fail "khal could not add the meeting"
khal list today >/dev/null || fail "khal cannot read its calendar"

/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/status_notifier_watcher.py" \
  --parameters '{}' >"$XDG_RUNTIME_DIR/watcher.out" 2>&1 &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.kde.StatusNotifierWatcher || fail "no tray host"

meeting_row() { a11y names --within "Nolt" | grep "^⁨Launch review⁩, " >/dev/null; }
sheet_gone() { ! a11y names | grep -x "Prepare for ⁨Launch review⁩" >/dev/null; }
draft_shown() { [ "$(a11y text "Meeting title")" = "Launch review" ]; }
prep_on_the_row() {
  local row
  row="$(a11y names --within "Nolt" | grep "^⁨Launch review⁩, " | sed -n 1p)"
  press "Prep" --within "$row"
}
start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "Calendar"
connect_khal_calendars
close_settings

wait_for_names "TODAY"
wait_until "listed Launch review under TODAY" meeting_row

prep_on_the_row
wait_for_names "Prepare for ⁨Launch review⁩" "No related meetings yet" "Open meeting draft" "Done"
screenshot preparation-sheet.png
press "Open meeting draft"
wait_until "closed the preparation sheet" sheet_gone
wait_until "showed the meeting's draft" draft_shown

# The draft is the event's meeting now: its sheet opens it rather than making another.
press "Home"
wait_until "listed Launch review under TODAY again" meeting_row
prep_on_the_row
wait_for_names "Prepare for ⁨Launch review⁩" "Open meeting"
press "Done"
wait_until "closed the preparation sheet with Done" sheet_gone

# The tray's row for the meeting asks to record it.
wait_until "the tray item registered" tray_registered
wait_until "the tray menu listed Launch review under Start notes for" tray_lists_meeting "Launch review"
click_tray_row
wait_for_log '"event":"calendar.startNotes"'
wait_for_names "Recording setup"
screenshot preparation-tray-start.png
stop_app
echo "app-preparation: passed"
