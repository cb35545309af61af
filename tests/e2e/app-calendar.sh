#!/usr/bin/env bash
# Today's meetings from the person's own calendar, for a new person on a fresh home whose only
# calendar is the one khal keeps (khal writes it; nothing of Nolt's is written by the test before
# nolt starts), worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Settings → "Calendar" → "Use this computer's calendars"
#     opens the folder panel, where khal's calendar folder is chosen; the tab then lists
#     "Calendars on this computer" with "2 of 2 calendars";
#   - the home screen's "TODAY" lists khal's meeting with its time and "Start notes";
#     unchecking its calendar under "Choose calendars" removes it, checking brings it back;
#   - after a restart the meeting is still listed; "Start notes" makes a meeting of the event's
#     title, selects it and asks to record;
#   - "Disconnect", confirmed, removes the "TODAY" block, also after a restart.
# The person's clock is set to a zone where it is mid-day, so the meeting an hour ahead is today.
# Screenshots of the tab and of the home block go to the artifacts.
#   app-calendar.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-calendar.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-calendar: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

. "$here/calendar-tools.sh"
midday_zone

# The person's khal, with two calendars, and a meeting in the first an hour from now.
khal_calendars work home
starts="$(date -d '+1 hour' +%H:00)"
ends="$(date -d '+1 hour' +%H:30)"
khal new -a work "$starts" "$ends" "Design review" >/dev/null || fail "khal could not add the meeting"
khal new -a home "$(date -d '+2 hour' +%H:00)" "$(date -d '+2 hour' +%H:15)" "Call the plumber" >/dev/null ||
  fail "khal could not add the second meeting"
khal list today >/dev/null || fail "khal cannot read its calendars"

# The home block's row of the meeting, as a screen reader reads it ("⁨Design review⁩, 10:00 AM – 10:30 AM").
meeting_row() { a11y names --within "Nolt" | grep "^⁨Design review⁩, " >/dev/null; }
meeting_gone() { ! a11y names --within "Nolt" | grep "^⁨Design review⁩, " >/dev/null; }

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "Calendar"
a11y wait "Calendars" "Use this computer's calendars" --within "Settings"
screenshot calendar-tab-empty.png
connect_khal_calendars
a11y wait "Calendars on this computer" "Calendar on this computer · 2 of 2 calendars" --within "Settings"
screenshot calendar-tab-connected.png
close_settings

wait_for_names "TODAY" "Start notes"
wait_until "listed the meeting under TODAY" meeting_row
read_names --within "Nolt"
grep -q "^⁨Design review⁩, " "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "no row for the meeting"
screenshot home-today.png

# Unchecking the calendar takes its meeting off the list; checking it brings it back.
open_settings_tab "Calendar"
press "Choose calendars"
press "work" --role "check box" --within "Settings"
wait_until "took the unchecked calendar's meeting off TODAY" meeting_gone
screenshot calendar-tab-choose.png
press "work" --role "check box" --within "Settings"
wait_until "listed the meeting again" meeting_row
close_settings

stop_app
start_app
wait_until "listed the meeting after a restart" meeting_row

# "Start notes" makes the event's meeting and asks to record.
row="$(a11y names --within "Nolt" | grep "^⁨Design review⁩, " | sed -n 1p)"
press "Start notes" --within "$row"
wait_for_log '"event":"calendar.startNotes"'
wait_for_names "Recording setup"
a11y wait "Design review" --hidden
screenshot start-notes.png
stop_app

start_app
open_settings_tab "Calendar"
press "Disconnect" --within "Settings"
a11y wait "Disconnect ⁨Calendars on this computer⁩?"
press "Disconnect" --within "Disconnect ⁨Calendars on this computer⁩?"
a11y wait "Use this computer's calendars" --within "Settings"
close_settings
wait_gone "TODAY"
stop_app

start_app
wait_for_names "Library"
sleep 2
read_names
grep -qx "TODAY" "$XDG_RUNTIME_DIR/accessible-names.txt" && fail "the TODAY block came back after a restart"
stop_app
echo "app-calendar: passed"
