#!/usr/bin/env bash
# The meeting-start reminder as a new person meets it, on a fresh home whose only calendar is the
# one khal keeps, holding "Launch review" with a Zoom link a minute or two after the calendar is
# connected (and, at the same time, "Budget check" and "Customer call" with Meet and Teams links,
# so that a Zoom call then belongs to "Launch review" alone), with
# python3-dbusmock's notification daemon (with buttons) on the private session bus:
#   - past the welcome ("Skip for now"), Settings → "Calendar": the "Meeting reminders" section
#     is there; "Use this computer's calendars" and khal's folder chosen in the folder panel;
#   - while the meetings' minute comes, with "Zoom" off under "Calls" a Zoom stream on the
#     private sound server posts nothing;
#   - the daemon receives "Launch review is starting" with "Start notes", "See brief",
#     "Remind in 5 minutes" and "Skip this meeting", once;
#   - "See brief" opens "Prepare for Launch review", whose "Open meeting draft" selects its meeting;
#   - "Remind in 5 minutes" on "Budget check" and "Skip this meeting" on "Customer call" each
#     take their notification away;
#   - "Start notes" chosen in the notification makes a meeting of the event's title, selects it
#     and asks to record;
#   - after a restart the same meeting is not announced again;
#   - with "Offer to start notes when a video meeting begins" off, a Zoom stream on the private
#     sound server brings "Zoom is using your microphone" naming “Launch review”, and "Not this
#     call" withdraws it;
#   - the tray's menu (over DBusMenu, with dbusmock's StatusNotifierWatcher as the host) lists
#     the meeting under "Start notes for", and choosing that row records it (the recording
#     setup was answered before), until "Stop recording";
#   - quitting closes every notification still shown.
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
. "$here/call-tools.sh"
window_wait=120

midday_zone

/usr/bin/python3 -m dbusmock --session --template notification_daemon \
  --parameters '{"capabilities": "body actions"}' >"$XDG_RUNTIME_DIR/notifications.out" 2>&1 &
daemon=$!
watcher=""
trap 'kill $daemon $watcher $caller 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.freedesktop.Notifications || fail "no notification daemon"

mock() {
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method "org.freedesktop.DBus.Mock.$1" "${@:2}"
}
# A title names its meeting isolated (U+2068…U+2069), which the daemon's answer prints escaped
# or as it is; the checks read the names without them.
calls() { LC_ALL=C.UTF-8 mock GetCalls | LC_ALL=C.UTF-8 sed -e 's/\\u206[89]//g' -e 's/[⁨⁩]//g'; }
starting_count() { calls | grep -o "'Launch review is starting'" | grep -c . || true; }
announced() { [ "$(starting_count)" -ge 1 ] && calls | grep "'Customer call is starting'" >/dev/null && calls | grep "'Budget check is starting'" >/dev/null; }
closed() { mock GetMethodCalls CloseNotification | grep -E "<(uint32 |int32 )?$1>" >/dev/null; }
sheet_gone() { ! a11y names | grep -x "Prepare for ⁨Launch review⁩" >/dev/null; }
draft_shown() { [ "$(a11y text "Meeting title")" = "Launch review" ]; }
# The id the daemon gave each Notify and its title, one a line: a new one is numbered on from 1,
# a replacement keeps the id it replaces.
notifications() {
  LC_ALL=C.UTF-8 mock GetMethodCalls Notify | /usr/bin/python3 -c '
import re, sys
next_id = 1
for replaces, title in re.findall(r"<uint32 (\d+)>, <[^>]*>, <[\x27\x22](.*?)[\x27\x22]>", sys.stdin.read()):
    if replaces == "0":
        print(next_id, title)
        next_id += 1
    else:
        print(replaces, title)
'
}
call_ids() { notifications | sed -n 's/ Zoom is using your microphone$//p'; }
call_posted() { [ "$(call_ids | grep -c . || true)" -ge "$1" ]; }
choose() { mock EmitSignal org.freedesktop.Notifications ActionInvoked us "[<uint32 $1>, <'$2'>]" >/dev/null; }

# The person's khal with one calendar.
khal_calendars work

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "Calendar"
a11y wait "Meeting reminders" "Offer to start notes when a video meeting begins" \
  "Offer to stop after a meeting goes quiet" --within "Settings"
# The video meetings at the first whole minute (khal keeps no seconds) whose reminder window
# opens at least 20 s from now: added just before the calendar is connected, so that the
# reminder comes from the running app's schedule, not at once, with as little idle time as the
# minute allows.
at=$(( ($(date +%s) + 60 + 20 + 59) / 60 * 60 ))
starts="$(date -d "@$at" +%H:%M)"
ends="$(date -d "@$((at + 30 * 60))" +%H:%M)"
khal new -a work -l "https://zoom.us/j/5551234567" "$starts" "$ends" "Launch review" >/dev/null ||
  fail "khal could not add the meeting"
khal new -a work -l "https://meet.google.com/abc-defg-hij" "$starts" "$ends" "Budget check" >/dev/null ||
  fail "khal could not add the second meeting"
khal new -a work -l "https://teams.microsoft.com/l/meetup-join/19%3ameeting_5557654321" "$starts" "$ends" "Customer call" >/dev/null ||
  fail "khal could not add the third meeting"
khal list today | grep "Launch review" >/dev/null || fail "khal does not list the meeting"
connect_khal_calendars
a11y wait "Calendars on this computer" "Calendar on this computer · 1 of 1 calendars" --within "Settings"
screenshot reminders-calendar-tab.png

# While the meetings' minute comes: "Zoom" off under "Calls", a new Zoom stream posts nothing
# (the reminders may come meanwhile, so only the other notifications are counted).
offered() { notifications | grep -v -c ' is starting$' || true; }
a11y wait "Calls" "Zoom" --within "Settings"
press "Zoom" --within "Settings"
wait_until "saved Zoom's switch" grep -q "\"zoom\": *false" "$XDG_DATA_HOME/Nolt/local/device-settings.json"
posted="$(offered)"
start_call
wait_for_log '"event":"call.ignored"'
grep '"event":"call.ignored"' "$log" | grep '"appOff"' >/dev/null || fail "the call was ignored for another reason: $(grep call.ignored "$log")"
[ "$(offered)" = "$posted" ] || fail "a call of Zoom, switched off, was offered: $(notifications)"
press "Zoom" --within "Settings"
wait_until "saved Zoom's switch on again" sh -c "! grep -q '\"zoom\": *false' '$XDG_DATA_HOME/Nolt/local/device-settings.json'"
end_call 1

# About a minute before the start, the reminder comes with its four choices.
wait_until "announced the meeting's start" announced
remind="Remind in $(constant_of core/calendar/CalendarStartFollowUps.h delayMinutes) minutes"
for action in "'START_NOTES', 'Start notes'" "'SEE_BRIEF', 'See brief'" "'REMIND_IN_FIVE', '$remind'" \
  "'SKIP_MEETING', 'Skip this meeting'"; do
  calls | grep -F "$action" >/dev/null || fail "the reminder lacks $action: $(calls)"
done
wait_for_log '"event":"calendar.nudge.shown"'
[ -f "$XDG_DATA_HOME/Nolt/local/calendar-reminders.json" ] || fail "the announced start was not remembered"
! grep -q "Launch review" "$XDG_DATA_HOME/Nolt/local/calendar-reminders.json" || fail "the ledger names the meeting"

# Meetings of one start are announced by title: "Budget check" 1, "Customer call" 2, "Launch review" 3.
calls | grep -o "'[A-Za-z ]* is starting'" | tr '\n' ' ' | grep "'Budget check is starting' 'Customer call is starting' 'Launch review is starting'" >/dev/null ||
  fail "the reminders came in another order: $(calls | grep -o "'[A-Za-z ]* is starting'")"
# "See brief" opens the meeting's preparation sheet, whose "Open meeting draft" selects its meeting.
choose 3 SEE_BRIEF
wait_for_names "Prepare for ⁨Launch review⁩" "Open meeting draft"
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

# Announced once: a restart inside the meeting's window does not announce it again. From here a
# tray host shows Nolt's tray item.
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/status_notifier_watcher.py" \
  --parameters '{}' >"$XDG_RUNTIME_DIR/watcher.out" 2>&1 &
watcher=$!
gdbus wait --session --timeout 30 org.kde.StatusNotifierWatcher || fail "no tray host"
fetched="$(grep -c '"event":"calendar.fetch.finished"' "$log")"
start_app
wait_for_names "Library"
# Each refresh ends with a reminder check; the one after launch has run once this is logged.
wait_for_log '"event":"calendar.fetch.finished"' $((fetched + 1))

# With the video meeting reminders off, Zoom using the microphone while "Launch review" runs is
# offered as that meeting's call.
open_settings_tab "Calendar"
press "Offer to start notes when a video meeting begins" --within "Settings"
wait_until "saved the video meeting reminders off" \
  grep -q '"startNudges" *: *false' "$XDG_DATA_HOME/Nolt/local/calendar-settings.json"
# The app has answered the window since that check, and with the reminders off none follows.
[ "$(starting_count)" = 1 ] || fail "the meeting was announced again after a restart: $(starting_count)"
start_call
wait_until "posted the Zoom notification" call_posted 1
call="$(call_ids | tail -1)"
calls | grep -F "Start notes for “Launch review”" >/dev/null || fail "the call's notification does not name the meeting: $(calls)"
calls | grep -F "'NOT_THIS_CALL', 'Not this call'" >/dev/null || fail "the call's notification lacks \"Not this call\""
screenshot reminders-call-offered.png
choose "$call" NOT_THIS_CALL
wait_until "withdrew the call's notification after \"Not this call\"" closed "$call"

# The tray's row for the meeting asks to record it.
wait_until "the tray item registered" tray_registered
wait_until "the tray menu listed Launch review under Start notes for" tray_lists_meeting "Launch review"
started="$(grep -c '"event":"calendar.startNotes"' "$log")"
click_tray_row
wait_for_log '"event":"calendar.startNotes"' $((started + 1))
# The recording setup was answered once already, so the row starts the meeting's recording.
wait_for_log '"event":"recording.start"'
# The meeting's draft was open when the app quit, so it is open again and records there.
wait_for_names "Launch review" "Recording in progress"
screenshot reminders-tray-start.png
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
end_call 2

# Quitting closes every notification still shown.
start_call
wait_until "posted the next call's notification" call_posted 2
stop_app
for id in $(notifications | cut -d' ' -f1 | sort -un); do
  closed "$id" || fail "quitting left notification $id shown: $(notifications)"
done
echo "app-reminders: the meetings' starts were announced once, snoozed, skipped and answered with Start notes, and not again after a restart; Zoom's call named the meeting, was withdrawn, switched off and closed at quit; the tray's row asked to record"
