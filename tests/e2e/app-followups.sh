#!/usr/bin/env bash
# A new person works the demo meeting's confirmed action as a follow-up, on a fresh home with
# nothing written by the test, only through the accessibility tree by the names a person reads:
#   - "Try a demo meeting (2 min)"; Edit → "Reviewed Follow-ups…" lists Priya's confirmed action;
#   - "Plan…": an owner and a due day, "Save plan"; the card shows the plan;
#   - "Add to task folder…", "Add to task folder": an empty task folder chosen in the folder panel,
#     the success sentence; todoman lists the task with the owner in its notes and the due day;
#   - the action ticked off leaves "Pending" and stands under "Completed" (the window opened again
#     with Ctrl+Shift+F);
#   - "More" → "Draft follow-up…" shows "Subject: Follow-up: " with the confirmed decision and
#     no ticked-off action.
# Screenshots of the window, the preview and the draft go to the artifacts.
#   app-followups.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-followups.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-followups: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -20 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"

action="Priya Raman will send the final announcement draft by Tuesday, October 6."
decision="A failed payment must show a clear recovery message."
tasks="$XDG_RUNTIME_DIR/tasks/Follow-ups"

# The tasks of the folder as todoman lists them: summary, notes and due day, one line each.
todoman_tasks() {
  cat >"$XDG_RUNTIME_DIR/todoman.py" <<CONFIG
path = "$XDG_RUNTIME_DIR/tasks/*"
date_format = "%Y-%m-%d"
time_format = "%H:%M"
cache_path = "$XDG_RUNTIME_DIR/todoman-cache.sqlite3"
CONFIG
  /usr/bin/todoman --config "$XDG_RUNTIME_DIR/todoman.py" --porcelain list --status ANY |
    /usr/bin/python3 -c '
import datetime, json, sys
for task in json.load(sys.stdin):
    due = datetime.datetime.fromtimestamp(task["due"]).date().isoformat() if task["due"] else "-"
    print("%s|%s|%s" % (task["summary"], task["description"].replace("\n", "/"), due))'
}
task_written() { [ -n "$(ls "$tasks"/*.ics 2>/dev/null)" ]; }

start_app
press "Try a demo meeting (2 min)"
wait_for_names "Skip tour"
press "Skip tour"
wait_gone "Skip tour"

# --- The window lists the confirmed action ------------------------------------------------------
press "Edit" --role "menu bar"
press "Reviewed Follow-ups…" --role "menu item"
wait_for_names "Reviewed follow-ups" "Search reviewed follow-ups" "Pending" "Completed" "1 pending" \
  "Plan…" "Add to task folder…" "Listen to source" "Open meeting" "Copy visible actions"
a11y wait "$action" --role "check box"
screenshot e2e-followups-window.png

# --- Its plan -----------------------------------------------------------------------------------
press "Plan…"
wait_for_names "Plan the follow-up" "Owner (optional)" "Set a due day" "Save plan"
type_into "Owner (optional)" "Priya Raman"
press "Set a due day"
type_into "Due" "2026-10-06" --role text
screenshot e2e-followups-plan.png
press "Save plan"
wait_gone "Save plan"
wait_for_names "Owner: Priya Raman · Due: 2026-10-06"

# --- The task copy, in a task folder chosen the first time --------------------------------------
mkdir -p "$tasks"
press "Add to task folder…"
wait_for_names "Add a task folder copy" "Status" "Pending" "Add to task folder"
screenshot e2e-followups-preview.png
press "Add to task folder" --role "push button"
a11y wait "Use Folder" --within "Nolt"
pick_in_file_panel "Nolt" "$tasks" "Use Folder"
wait_for_names "Added to ⁨Follow-ups⁩ in your task folder. Its copy stays separate from Nolt." "Check the task folder copy"
screenshot e2e-followups-added.png
wait_until "wrote the task into the folder" task_written
listed="$(todoman_tasks)"
echo "$listed" | grep -xF "$action|Owner: Priya Raman/Source: Demo: Product launch sync|2026-10-06" >/dev/null ||
  fail "todoman did not list the task as Nolt made it: $listed"
press "Done" --within "Check the task folder copy"
wait_gone "Check the task folder copy"
wait_for_names "Check task folder copy…"

# --- Ticked off, it moves to "Completed" --------------------------------------------------------
press "$action" --role "check box"
wait_for_names "No pending reviewed follow-ups" "0 pending"
press "Done" --within "Reviewed follow-ups"
wait_gone "Search reviewed follow-ups"
a11y activate "Nolt"
keys ctrl+shift+f
wait_for_names "Search reviewed follow-ups"
press "Completed"
wait_for_names "1 completed"
a11y wait "$action" --role "check box"
screenshot e2e-followups-completed.png
press "Done" --within "Reviewed follow-ups"
wait_gone "Search reviewed follow-ups"

# --- The draft: the confirmed decision, no ticked-off action ------------------------------------
press "More"
press "Draft follow-up…" --role "menu item"
wait_for_names "Follow-up draft" "Copy draft"
case "$(a11y text "Draft")" in
  "Subject: Follow-up: Demo: Product launch sync"*) ;;
  *) fail "the draft does not start with its subject: $(a11y text "Draft")" ;;
esac
screenshot e2e-followups-draft.png
press "Copy draft"
wait_for_names "Copied"
# The clipboard holds the draft line by line, as a mail program gets it.
draft="$(xclip -o -selection clipboard)"
[ "$(echo "$draft" | sed -n 1p)" = "Subject: Follow-up: Demo: Product launch sync" ] || fail "the draft's subject: $draft"
echo "$draft" | grep -xF "• $decision" >/dev/null || fail "the draft lacks the confirmed decision: $draft"
if echo "$draft" | grep -F "$action" >/dev/null; then fail "the draft still holds the ticked-off action: $draft"; fi
press "Done" --within "Follow-up draft"
wait_gone "Copy draft"

stop_app
