#!/usr/bin/env bash
# An AI assistant connected to Nolt as a new person sets it up, on a fresh home with nothing
# written by the test before nolt starts, worked through the accessibility tree by the names a
# person reads:
#   - "Skip for now", File → "New Meeting";
#   - Settings → "Assistant" → "Set up your AI assistant…" → "Test connection" starts the built
#     nolt-mcp beside nolt and reads "Connected in …"; Nolt's entry is added to Cursor's
#     ~/.cursor/mcp.json beside another server (read back with json) and, twice, to Codex's
#     ~/.codex/config.toml, which named an older Nolt in an inline table beside another server
#     (read back with tomllib: the other entries and the comment kept, the backup the person's
#     file); "Troubleshooting" → "Rebuild search index"
#     reads "Indexed 1 meeting.";
#   - "Let assistants make changes" on, the MCP SDK client's set_title through nolt-mcp is
#     applied: the window shows the new title and meeting.json holds it; "Undo" in the recent
#     changes puts the old title back;
#   - switched off, the next set_title is refused;
#   - a script put into the hooks folder and chosen under "After notes are ready, run a script"
#     gets the recap of an imported espeak-ng recording once its notes are written (by a stand-in
#     of the Claude subscription's command-line tool), and the
#     section shows "Last run …: finished."; a script others may change is never offered;
#   - `nolt stop-notes` answers "Nolt isn't taking notes right now.", `nolt recent-meetings`
#     lists both meetings, `nolt meeting-notes` prints one's Markdown and refuses a malformed id,
#     and `nolt open-meeting` opens it, answering with its line alone;
#   - over the session bus (gdbus) and as verbs, SearchMeetings finds the imported meeting by a
#     word of its notes' title, with its summary and attendees, and says when nothing matches;
#     the verb takes every word typed without quotes, and asks for words when it has none;
#     FindDecisions and FindActionItems count what they find; GetMeetingTranscript prints the
#     timed transcript and refuses a malformed id; another user's calls are refused (AccessDenied);
#   - changes on again, add_tag, append_note and add_term through the same client are applied and
#     on disk; nolt is SIGKILLed while it applies a burst of appended notes and started again:
#     each note is in the meeting once, each request has one audit line and one answer;
#   - with a tray host on the bus, `nolt start-notes` opens the recording setup, and a second
#     one with another title, typed without quotes, has the setup wait for its new meeting
#     instead; once it is through, the tray item reads "Nolt · recording" until `nolt stop-notes`.
#   app-assistant.sh <nolt program> <artifacts folder> <MCP SDK folder> <tests/tools/nolt-mcp>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
sdk="$3"
sdk_source="$4"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
# The pinned SDK, installed once into the build tree (npm ci from its lock file).
[ -n "${NOLT_E2E_INSIDE:-}" ] ||
  cmake -DSOURCE="$sdk_source" -DTARGET="$sdk" -P "$sdk_source/InstallSDK.cmake" >/dev/null
# A bus other users may reach, so that the app's own refusal of them is what is tested.
export NOLT_E2E_BUS_CONFIG="$here/open-session-bus.conf"
. "$here/desktop-session.sh" "$here/app-assistant.sh" "$nolt" "$artifacts" "$sdk" "$sdk_source"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-assistant: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/recording-tools.sh"
. "$here/window-tools.sh"
. "$here/setup-tools.sh"
window_wait=120
library="$XDG_DATA_HOME/Nolt"
helper="$(dirname "$nolt")/nolt-mcp"
cp "$here/assistant-client.mjs" "$sdk/assistant-client.mjs"

# The assistant's tool call through nolt-mcp; its status and text in $answer.
# The library moved by XDG_DATA_HOME is named, as the setup text names it.
assistant() {
  answer="$(node "$sdk/assistant-client.mjs" "$helper" "$1" "$2" --library "$library" </dev/null)" ||
    fail "the MCP client failed: $answer"
}
title_on_disk() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["title"])' "$library/meetings/$meeting/meeting.json"
}

# The notes are written by a subscription's command-line tool that this stand-in plays.
tools="$XDG_RUNTIME_DIR/tools"
mkdir -p "$tools"
cat >"$tools/claude" <<'TOOL'
#!/bin/sh
if [ "$1" = auth ]; then
  echo '{"loggedIn":true,"authMethod":"claude.ai","subscriptionType":"max"}'
  exit 0
fi
cat >/dev/null
printf '%s\n' '{"result":"## Summary\n- The standup moves to half past nine on Monday.","usage":{"input_tokens":120,"output_tokens":20}}'
TOOL
chmod +x "$tools/claude"
export PATH="$tools:$PATH"

start_app
press "Skip for now"
wait_for_names "Library"
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
# Functions, so that each try looks at the disk again.
meeting_on_disk() { test -n "$(ls "$library/meetings" 2>/dev/null)"; }
wait_until "the new meeting is on disk" meeting_on_disk
meeting="$(ls "$library/meetings" | sed -n 1p)"

# The person's Cursor already knows another server.
mkdir -p "$HOME/.cursor"
echo '{"mcpServers":{"github":{"command":"gh-mcp","args":[]}}}' >"$HOME/.cursor/mcp.json"

open_settings_tab "Assistant"
wait_for_names "Set up your AI assistant…" "Let assistants make changes" "Nothing yet. Changes appear here once you allow them."
screenshot e2e-assistant-tab.png
press "Set up your AI assistant…"
wait_for_names "Use Nolt with your AI assistant" "Test connection"
press "Test connection"
wait_for_name_starting "Connected in "
screenshot e2e-assistant-setup.png
# Cursor, found, gets Nolt's entry beside the other one; Codex gets its table.
wait_for_names "Cursor found on this computer (~/.cursor)."
press "Add Nolt to Cursor's configuration"
wait_for_names "Nolt is in ⁨~/.cursor/mcp.json⁩; the earlier file is kept as ⁨~/.cursor/mcp.json.nolt-backup⁩."
python3 -c 'import json,sys; s=json.load(open(sys.argv[1]))["mcpServers"]; assert s["github"]["command"]=="gh-mcp"; assert s["nolt"]["command"]==sys.argv[2] and s["nolt"]["args"]==["--library",sys.argv[3]]' \
  "$HOME/.cursor/mcp.json" "$helper" "$library" || fail "~/.cursor/mcp.json: $(cat "$HOME/.cursor/mcp.json")"
# The person's Codex file names an older Nolt as an inline table beside another server; Nolt's
# entry is replaced there, twice, the file stays TOML with the rest as it was, and the backup
# stays the person's own file.
mkdir -p "$HOME/.codex"
printf '# my Codex settings\nmodel = "o3"\n[mcp_servers]\nnolt = { command = "/old/helper", args = [] }\ngithub = { command = "gh-mcp" }\n' \
  >"$HOME/.codex/config.toml"
cp "$HOME/.codex/config.toml" "$XDG_RUNTIME_DIR/codex-before.toml"
codex_holds_nolt() {
  python3 -c 'import tomllib,sys; d=tomllib.load(open(sys.argv[1],"rb")); n=d["mcp_servers"]["nolt"]; assert n["command"]==sys.argv[2] and n["args"]==["--library",sys.argv[3]]; assert d["model"]=="o3" and d["mcp_servers"]["github"]=={"command":"gh-mcp"}' \
    "$HOME/.codex/config.toml" "$helper" "$library" || fail "~/.codex/config.toml: $(cat "$HOME/.codex/config.toml")"
  cmp -s "$HOME/.codex/config.toml.nolt-backup" "$XDG_RUNTIME_DIR/codex-before.toml" || fail "the backup is not the person's file"
}
press "Codex CLI"
press "Add Nolt to Codex CLI's configuration"
wait_for_names "Nolt is in ⁨~/.codex/config.toml⁩; the earlier file is kept as ⁨~/.codex/config.toml.nolt-backup⁩." \
  "Nolt is already in Codex CLI's configuration."
codex_holds_nolt
head -1 "$HOME/.codex/config.toml" | grep -xF "# my Codex settings" >/dev/null || fail "the person's comment is gone"
press "Add Nolt to Codex CLI's configuration"
wait_for_names "Nolt is in ⁨~/.codex/config.toml⁩; the file as it was before Nolt first changed it is still kept as ⁨~/.codex/config.toml.nolt-backup⁩."
codex_holds_nolt
screenshot e2e-assistant-configured.png
# Troubleshooting rebuilds the index the helper reads: the one meeting so far.
press "Troubleshooting"
press "Rebuild search index"
wait_for_names "Indexed 1 meeting."
screenshot e2e-assistant-troubleshooting.png
press "Done"
wait_gone "Use Nolt with your AI assistant"

press "Let assistants make changes"
wait_for_names "No changes yet. Each change an assistant makes is listed here with Undo."
assistant set_title "{\"meeting_id\":\"$meeting\",\"title\":\"Launch review\"}"
case "$answer" in applied*) ;; *) fail "set_title was not applied: $answer" ;; esac
[ "$(title_on_disk)" = "Launch review" ] || fail "meeting.json holds \"$(title_on_disk)\""
wait_for_names "Renamed “⁨Untitled meeting⁩” to “⁨Launch review⁩”."
screenshot e2e-assistant-changed.png
a11y activate "Nolt"
wait_for_names "Launch review"
press "Undo: Renamed “⁨Untitled meeting⁩” to “⁨Launch review⁩”." --within "Settings"
old_title_on_disk() { test "$(title_on_disk)" = "Untitled meeting"; }
wait_until "the old title is back on disk" old_title_on_disk
wait_gone "Undo: Renamed “⁨Untitled meeting⁩” to “⁨Launch review⁩”."
screenshot e2e-assistant-undone.png

press "Let assistants make changes" --within "Settings"
wait_for_names "Off: assistants can read your meetings but change nothing."
assistant set_title "{\"meeting_id\":\"$meeting\",\"title\":\"Not allowed\"}"
case "$answer" in applied*) fail "set_title was applied with changes off: $answer" ;; esac
[ "$(title_on_disk)" = "Untitled meeting" ] || fail "meeting.json holds \"$(title_on_disk)\" with changes off"

# A script of the person's in the hooks folder, and one that others may change.
hooks="$XDG_CONFIG_HOME/Nolt/hooks"
recap="$XDG_RUNTIME_DIR/recap.md"
mkdir -p "$hooks"
chmod 700 "$hooks"
printf '#!/bin/sh\ncat > "%s"\necho sent\n' "$recap" >"$hooks/send-recap"
chmod 700 "$hooks/send-recap"
printf '#!/bin/sh\ntouch "%s.shared"\n' "$recap" >"$hooks/shared-script"
chmod 770 "$hooks/shared-script"
press "After notes are ready, run a script" --within "Settings"
wait_for_names "Refresh list" "Open Hooks Folder"
press "Script" --role "combo box"
wait_for_names "send-recap"
wait_gone "shared-script"
press "send-recap" --role "menu item"
screenshot e2e-assistant-hooks.png
settings_tab "AI & cost"
press "Use my subscription (Claude or ChatGPT)"
wait_for_names "Claude Code — signed in with Max"
press "Use Claude Code for notes"
wait_gone "Use Claude Code for notes"
keys Escape
a11y activate "Nolt"
process_spoken_standup
wait_until "the script has the recap" test -s "$recap"
grep -q '^# ' "$recap" || fail "the recap has no title line: $(head -5 "$recap")"
[ ! -e "$recap.shared" ] || fail "a script others may change was run"
# The notes have an "Edit" button of their own: Settings opens with its shortcut here.
keys ctrl+comma
wait_for_names "Settings sections"
settings_tab "Assistant"
wait_for_name_starting "Last run "
read_names
grep -q ': finished\.$' "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "the last run did not finish: $(grep 'Last run' "$XDG_RUNTIME_DIR/accessible-names.txt")"
screenshot e2e-assistant-hook-ran.png

# The verbs ask the running app and print its answer.
stopped="$("$nolt" stop-notes 2>&1)" || fail "nolt stop-notes failed: $stopped"
[ "$stopped" = "Nolt isn't taking notes right now." ] || fail "nolt stop-notes answered: $stopped"
recent="$("$nolt" recent-meetings 5 2>&1)" || fail "nolt recent-meetings failed: $recent"
[ "$(echo "$recent" | sed -n 1p)" = "2 meetings in your library." ] || fail "nolt recent-meetings answered: $recent"
echo "$recent" | grep "	nolt://meeting/$meeting\$" >/dev/null || fail "nolt recent-meetings does not list the meeting: $recent"
notes="$("$nolt" meeting-notes "$meeting" 2>&1)" || fail "nolt meeting-notes failed: $notes"
[ "$(echo "$notes" | sed -n 1p)" = "# Untitled meeting" ] || fail "nolt meeting-notes answered: $notes"
refused="$("$nolt" meeting-notes not-a-meeting 2>&1)" && fail "nolt meeting-notes took a malformed id: $refused"
[ "$refused" = "That isn't a Nolt meeting." ] || fail "nolt meeting-notes refused with: $refused"
opened="$("$nolt" open-meeting "$meeting" 2>&1)" || fail "nolt open-meeting failed: $opened"
# Its answer is the meeting alone, no empty sentence before it.
echo "$opened" | sed -n 1p | grep "	nolt://meeting/$meeting\$" >/dev/null || fail "nolt open-meeting answered: $opened"

# The library's searches over the session bus, as gdbus calls them, and their verbs.
intents() {
  gdbus call --session --dest app.nolt.Nolt --object-path /app/nolt/Nolt/Intents \
    --method "app.nolt.Nolt.Intents.$1" "${@:2}" 2>&1
}
spoken="$(echo "$recent" | grep -v "nolt://meeting/$meeting\$" | grep -o 'nolt://meeting/[0-9A-F-]*' | sed -n 1p)"
spoken="${spoken#nolt://meeting/}"
[ -n "$spoken" ] || fail "nolt recent-meetings does not list the imported meeting: $recent"
word="$(sed -n '1s/^# *//p' "$recap" | grep -o '[[:alpha:]]\{4,\}' | sed -n 1p)"
found="$(intents SearchMeetings "$word" 10)" || fail "SearchMeetings failed: $found"
case "$found" in *' for "'"$word"'".'*) ;; *) fail "SearchMeetings for $word answered: $found" ;; esac
for key in summary attendees link; do
  echo "$found" | grep "'$key'" >/dev/null || fail "SearchMeetings gives no $key: $found"
done
echo "$found" | grep "$spoken" >/dev/null || fail "SearchMeetings for $word does not find the imported meeting: $found"
none="$(intents SearchMeetings zebraquagga 10)" || fail "SearchMeetings failed: $none"
case "$none" in *'No meetings for "zebraquagga".'*) ;; *) fail "SearchMeetings without a match answered: $none" ;; esac
searched="$("$nolt" search-meetings "$word" 2>&1)" || fail "nolt search-meetings failed: $searched"
echo "$searched" | grep "	nolt://meeting/$spoken\$" >/dev/null || fail "nolt search-meetings answered: $searched"
# Words typed without quotes are one query, as in the find verbs; none asks for them.
two="$("$nolt" search-meetings "$word" zebraquagga 2>&1)" || fail "nolt search-meetings of two words failed: $two"
case "$two" in *' for "'"$word"' zebraquagga".'*) ;; *) fail "nolt search-meetings searched part of its words: $two" ;; esac
asked="$("$nolt" search-meetings 2>&1)" && fail "nolt search-meetings without words answered: $asked"
[ "$asked" = "What should Nolt look for?" ] || fail "nolt search-meetings without words said: $asked"
for method in FindDecisions FindActionItems; do
  statements="$(intents "$method" '' '' false 50)" || fail "$method failed: $statements"
  case "$statements" in "('No decisions."*|"('No action items."*|"('"[0-9]*) ;; *) fail "$method answered: $statements" ;; esac
  case "$statements" in *"'verification'"*) echo "$statements" | grep "'meeting'" >/dev/null || fail "$method gives no meeting: $statements" ;; esac
  confirmed="$(intents "$method" 'zebraquagga' '' true 50)" || fail "$method failed: $confirmed"
  case "$confirmed" in *"No confirmed "*' about "zebraquagga".'*) ;; *) fail "$method confirmed only answered: $confirmed" ;; esac
done
bad_date="$(intents FindDecisions '' 'yesterday' false 50)" && fail "FindDecisions took a date it cannot read: $bad_date"
decided="$("$nolt" find-decisions --since 2000-01-01 --limit 5 2>&1)" || fail "nolt find-decisions failed: $decided"
transcript="$(intents GetMeetingTranscript "$spoken")" || fail "GetMeetingTranscript failed: $transcript"
case "$transcript" in "('# "*'[00:0'*|'("# '*'[00:0'*) ;; *) fail "GetMeetingTranscript answered: $transcript" ;; esac
printed="$("$nolt" meeting-transcript "$spoken" 2>&1)" || fail "nolt meeting-transcript failed: $printed"
echo "$printed" | grep '^\[00:0' >/dev/null || fail "nolt meeting-transcript printed: $printed"
# Another user of this computer reaches the bus, but the app does nothing for them.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  for call in "SearchMeetings $word 10" "StopNotes" "GetMeetingTranscript $spoken"; do
    # shellcheck disable=SC2086
    other="$(setpriv --reuid=65534 --regid=65534 --clear-groups gdbus call --session --dest app.nolt.Nolt \
      --object-path /app/nolt/Nolt/Intents --method app.nolt.Nolt.Intents.$call 2>&1 || true)"
    case "$other" in *AccessDenied*) ;; *) fail "another user's $call was not refused: $other" ;; esac
  done
fi
refused="$(intents GetMeetingTranscript not-a-meeting)" && fail "GetMeetingTranscript took a malformed id: $refused"
case "$refused" in *app.nolt.Nolt.Error.Refused*"That isn't a Nolt meeting."*) ;; *) fail "GetMeetingTranscript refused with: $refused" ;; esac

# Changes on again: the other changes an assistant may make, each applied and on disk.
a11y activate "Nolt"
keys ctrl+comma
wait_for_names "Settings sections"
settings_tab "Assistant"
press "Let assistants make changes" --within "Settings"
wait_gone "Off: assistants can read your meetings but change nothing."
meeting_json="$library/meetings/$meeting/meeting.json"
while IFS='|' read -r tool arguments check; do
  assistant "$tool" "$arguments"
  case "$answer" in applied*) ;; *) fail "$tool was not applied: $answer" ;; esac
  python3 -c "import json, os, sys; m = json.load(open(sys.argv[1])); settings = open(sys.argv[2]).read() if os.path.exists(sys.argv[2]) else ''; assert $check" \
    "$meeting_json" "$library/settings.json" || fail "$tool is not on disk: $answer"
done <<CHANGES
add_tag|{"meeting_id":"$meeting","tag":"launch"}|"launch" in m.get("tags", []), m.get("tags")
append_note|{"meeting_id":"$meeting","markdown":"- Send the beta invites.","section":"Action items"}|m["enhancedNotes"].count("Send the beta invites.") == 1, m["enhancedNotes"]
add_term|{"term":"Noltwise"}|"Noltwise" in settings, settings
CHANGES

# Nolt is killed while it applies a burst of notes, then started again.
requests="$library/local/requests"
answers() { find "$requests" -maxdepth 1 -name '*.result.json' | wc -l; }
some_answered() { [ "$(answers)" -gt "$before" ]; }
all_answered() { [ "$(answers)" -eq "$((before + burst))" ]; }
before="$(answers)"
burst=8
clients=()
for i in $(seq "$burst"); do
  node "$sdk/assistant-client.mjs" "$helper" append_note \
    "{\"meeting_id\":\"$meeting\",\"markdown\":\"- Burst item $i.\"}" --library "$library" \
    >"$XDG_RUNTIME_DIR/burst-$i.txt" 2>&1 </dev/null &
  clients+=($!)
done
wait_until "answered a first note of the burst" some_answered
kill -KILL "$app"
wait "$app" 2>/dev/null || true
killed_at="$(answers)"
start_app
wait_until "answered every note of the burst" all_answered
# A request's note goes just after its answer is written.
no_notes_left() { [ -z "$(find "$requests" -maxdepth 1 -name '.*.applying')" ]; }
wait_until "removed the notes of the answered burst" no_notes_left
for client in "${clients[@]}"; do wait "$client" || fail "an MCP client of the burst failed: $(cat "$XDG_RUNTIME_DIR"/burst-*.txt)"; done
python3 - "$meeting_json" "$library/local/agent-log.jsonl" "$requests" "$burst" <<'PY' || fail "the burst was not applied exactly once"
import collections, glob, json, os, sys
notes = json.load(open(sys.argv[1]))["enhancedNotes"]
for i in range(1, int(sys.argv[4]) + 1):
    assert notes.count(f"Burst item {i}.") == 1, (i, notes)
lines = collections.Counter(json.loads(line)["requestID"] for line in open(sys.argv[2]) if line.strip()
                            and json.loads(line).get("status") != "undone")
assert max(lines.values()) == 1, lines
for result in glob.glob(os.path.join(sys.argv[3], "*.result.json")):
    answer = json.load(open(result))
    assert answer["status"] == "applied", (result, answer)
assert not [n for n in os.listdir(sys.argv[3]) if n.endswith(".applying")], os.listdir(sys.argv[3])
PY
echo "app-assistant: $((killed_at - before)) of $burst burst notes were answered when nolt was killed"

# A recording started over the session bus shows in the tray, as one started in the window does.
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/status_notifier_watcher.py" \
  --parameters '{}' >"$XDG_RUNTIME_DIR/tray-host.log" 2>&1 &
tray_host=$!
gdbus wait --session --timeout 30 org.kde.StatusNotifierWatcher || fail "the tray host did not start"
tray_item() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Mock.GetMethodCalls RegisterStatusNotifierItem 2>/dev/null |
    grep -o "':[0-9.]*'" | tail -1 | tr -d "'"
}
tray_registered() { [ -n "$(tray_item)" ]; }
wait_until "registered its tray item with the host" tray_registered
tray_label() {
  LC_ALL=C.UTF-8 gdbus call --session --dest "$(tray_item)" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>&1
}
tray_recording() { case "$(tray_label)" in *"Nolt · recording"*) return 0 ;; esac; return 1; }
tray_recording_shown() {
  for _ in $(seq 300); do tray_recording && return 0; sleep 0.1; done
  fail "the tray never showed the recording: $(tray_label)"
}
case "$(tray_label)" in *"'Nolt'"*) ;; *) fail "the tray reads before recording: $(tray_label)" ;; esac
started="$("$nolt" start-notes "Tray check" 2>&1)" || fail "nolt start-notes failed: $started"
case "$started" in "Nolt opened Recording Setup for ⁨Tray check⁩."*) ;; *) fail "nolt start-notes answered: $started" ;; esac
wait_for_names "Recording setup" "$check_button"
# Asked again while the setup waits, the new meeting with its title waits for it instead.
again="$("$nolt" start-notes Second take 2>&1)" || fail "the second nolt start-notes failed: $again"
[ "$(echo "$again" | sed -n 1p)" = "Nolt opened Recording Setup for ⁨Second take⁩. Recording starts when you finish it." ] ||
  fail "the second nolt start-notes answered: $again"
pass_audio_check
start_through_setup
tray_recording_shown
stopped="$("$nolt" stop-notes 2>&1)" || fail "nolt stop-notes failed: $stopped"
[ "$(echo "$stopped" | sed -n 1p)" = "Stopped. Nolt is writing the notes for ⁨Second take⁩." ] ||
  fail "nolt stop-notes answered: $stopped"
wait_for_log '"event":"recording.stop"'
for _ in $(seq 300); do tray_recording || break; sleep 0.1; done
! tray_recording || fail "the tray still shows the recording once stopped: $(tray_label)"
kill "$tray_host" 2>/dev/null || true
wait "$tray_host" 2>/dev/null || true

stop_app
echo "app-assistant: connection tested, title changed by the assistant and undone, refused once off, the chosen script got the recap, the verbs and the bus searches answered; screenshots in $artifacts/e2e-assistant-*.png"
