#!/usr/bin/env bash
# The meeting-start reminder as a new person meets it, on a fresh home whose only calendar is the
# one khal keeps, holding "Launch review" with a Zoom link three minutes after launch (and, at
# the same time, "Budget check" and "Customer call" with links of their own), with
# python3-dbusmock's notification daemon (with buttons) on the private session bus:
#   - past the welcome ("Skip for now"), Settings → "Calendar": the "Meeting reminders" section
#     is there; "Use this computer's calendars" and khal's folder chosen in the folder panel;
#   - the daemon receives "Launch review is starting" with "Start notes", "See brief",
#     "Remind in 5 minutes" and "Skip this meeting", once;
#   - "See brief" opens "Prepare for Launch review", whose "Open meeting draft" selects its meeting;
#   - "Remind in 5 minutes" on "Budget check" and "Skip this meeting" on "Customer call" each
#     take their notification away;
#   - "Start notes" chosen in the notification makes a meeting of the event's title, selects it
#     and asks to record;
#   - after a restart the same meeting is not announced again.
# The person's clock is set to a zone where it is mid-day, so the meeting is today. A screenshot
# of the tab goes to the artifacts.
#   app-reminders.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-reminders.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-reminders: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -40 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/calendar-tools.sh"
window_wait=120

midday_zone

/usr/bin/python3 -m dbusmock --session --template notification_daemon \
  --parameters '{"capabilities": "body actions"}' >"$XDG_RUNTIME_DIR/notifications.out" 2>&1 &
daemon=$!
trap 'kill $daemon 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.freedesktop.Notifications || fail "no notification daemon"

mock() {
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method "org.freedesktop.DBus.Mock.$1" "${@:2}"
}
calls() { LC_ALL=C.UTF-8 mock GetCalls; }
starting_count() { calls | grep -o "'Launch review is starting'" | grep -c . || true; }
announced() { [ "$(starting_count)" -ge 1 ] && calls | grep -q "'Customer call is starting'" && calls | grep -q "'Budget check is starting'"; }
closed() { mock GetMethodCalls CloseNotification | grep -Eq "<(uint32 |int32 )?$1>"; }
sheet_gone() { ! a11y names | grep -qx "Prepare for Launch review"; }
draft_shown() { [ "$(a11y text "Meeting title")" = "Launch review" ]; }
choose() { mock EmitSignal org.freedesktop.Notifications ActionInvoked us "[<uint32 $1>, <'$2'>]" >/dev/null; }

# The person's khal with one calendar and the video meeting three minutes from now.
khal_calendars work
starts="$(date -d '+3 minutes' +%H:%M)"
ends="$(date -d '+33 minutes' +%H:%M)"
khal new -a work -l "https://zoom.us/j/5551234567" "$starts" "$ends" "Launch review" >/dev/null ||
  fail "khal could not add the meeting"
khal new -a work -l "https://meet.google.com/abc-defg-hij" "$starts" "$ends" "Budget check" >/dev/null ||
  fail "khal could not add the second meeting"
khal new -a work -l "https://zoom.us/j/5557654321" "$starts" "$ends" "Customer call" >/dev/null ||
  fail "khal could not add the third meeting"
khal list today | grep -q "Launch review" || fail "khal does not list the meeting"

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "Calendar"
a11y wait "Meeting reminders" "Offer to start notes when a video meeting begins" \
  "Offer to stop after a meeting goes quiet" --within "Settings"
connect_khal_calendars
a11y wait "Calendars on this computer" "Calendar on this computer · 1 of 1 calendars" --within "Settings"
screenshot reminders-calendar-tab.png

# About a minute before the start, the reminder comes with its four choices.
wait_until "announced the meeting's start" announced
for action in "'START_NOTES', 'Start notes'" "'SEE_BRIEF', 'See brief'" "'REMIND_IN_FIVE', 'Remind in 5 minutes'" \
  "'SKIP_MEETING', 'Skip this meeting'"; do
  calls | grep -qF "$action" || fail "the reminder lacks $action: $(calls)"
done
wait_for_log '"event":"calendar.nudge.shown"'
[ -f "$XDG_DATA_HOME/Nolt/local/calendar-reminders.json" ] || fail "the announced start was not remembered"
! grep -q "Launch review" "$XDG_DATA_HOME/Nolt/local/calendar-reminders.json" || fail "the ledger names the meeting"

# Meetings of one start are announced by title: "Budget check" 1, "Customer call" 2, "Launch review" 3.
calls | grep -o "'[A-Za-z ]* is starting'" | tr '\n' ' ' | grep -q "'Budget check is starting' 'Customer call is starting' 'Launch review is starting'" ||
  fail "the reminders came in another order: $(calls | grep -o "'[A-Za-z ]* is starting'")"
# "See brief" opens the meeting's preparation sheet, whose "Open meeting draft" selects its meeting.
choose 3 SEE_BRIEF
wait_for_names "Prepare for Launch review" "Open meeting draft"
screenshot reminders-see-brief.png
press "Open meeting draft"
wait_until "closed the preparation sheet" sheet_gone
wait_until "showed the meeting's draft" draft_shown
choose 1 REMIND_IN_FIVE
wait_for_log '"event":"calendar.nudge.snoozed"'
wait_until "took the snoozed reminder away" closed 1
choose 2 SKIP_MEETING
wait_for_log '"event":"calendar.nudge.skipped"'
wait_until "took the skipped reminder away" closed 2

# "Start notes" in the notification makes the event's meeting and asks to record.
choose 3 START_NOTES
wait_for_log '"event":"calendar.startNotes"'
wait_for_names "Recording setup"
a11y wait "Launch review" --hidden
screenshot reminders-start-notes.png
closed 3 || fail "the answered reminder stayed"
press "Skip for now"
wait_gone "Recording setup"
stop_app

# Announced once: a restart inside the meeting's window does not announce it again.
fetched="$(grep -c '"event":"calendar.fetch.finished"' "$log")"
start_app
wait_for_names "Library"
# Each refresh ends with a reminder check; the one after launch has run once this is logged.
wait_for_log '"event":"calendar.fetch.finished"' $((fetched + 1))
sleep 3
[ "$(starting_count)" = 1 ] || fail "the meeting was announced again after a restart: $(starting_count)"
stop_app
echo "app-reminders: the meetings' starts were announced once, snoozed, skipped and answered with Start notes, and not again after a restart"
