#!/usr/bin/env bash
# A crash and its report as a new person meets them, on a fresh home with nothing written by the
# test, worked only through the accessibility tree by the names a person reads. Nolt itself is
# unchanged: the test runs it in a mount namespace whose /etc has a layer of its own, where the
# hosts file (made when the system has none) leads the feedback server's
# name (feedback.nolt.app) to a loopback HTTPS server and whose system CA bundle holds only the
# test's own authority, which signed that server's certificate; the desktop's link handler
# (xdg-open) is a recording browser. Past the welcome ("Skip for now"), a short recording is
# logged with its free space, its stop's reason and counts and its receipt; a second one is ended
# by SIGSEGV. Relaunched,
# the banner says "Nolt quit unexpectedly during a recording last time."; "Send Report…" opens
# "Send Feedback" with "Nolt quit unexpectedly. " and the diagnostic log attached; "Send feedback"
# shows the receipt with its report id, and the server got one report whose archive holds, in
# its one "Nolt-diagnostics" folder dated today, the log and the crash report and no meeting
# title or home folder.
# Help's "Nolt Help" and "Troubleshooting" reach the browser and "Send Feedback…" the window,
# whose "Show what's in the log" shows the log's newest lines. A demo passage's "Report issue"
# opens the window with the passage's report, without its words.
# Screenshots of the banner and the window go to the artifacts.
#   app-feedback.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh), inside a mount namespace.
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-feedback.sh" "$nolt" "$artifacts"

# The hosts file and the CA bundle are this test's own only inside a mount namespace of its own.
if [ -z "${NOLT_E2E_FEEDBACK_NAMESPACE:-}" ]; then
  NOLT_E2E_FEEDBACK_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-feedback: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2 2>/dev/null
  ls -l "$XDG_STATE_HOME/Nolt/logs" "$XDG_STATE_HOME/Nolt/logs/Crashes" >&2 2>/dev/null
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

work="$XDG_RUNTIME_DIR/feedback"
mkdir -p "$work/reports" "$work/bin"
# A loopback address of its own, drawn for this run, so the server's port 443 is free whatever
# else runs, another copy of this road beside it included.
address="127.$((RANDOM % 254 + 1)).$((RANDOM % 254 + 1)).$((RANDOM % 254 + 1))"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj "/CN=Nolt test authority" \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null || fail "openssl could not make the test authority"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=feedback.nolt.app" \
  -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null || fail "openssl could not make the server's key"
printf 'subjectAltName=DNS:feedback.nolt.app\n' >"$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 1 \
  -extfile "$work/server.ext" -out "$work/server.pem" 2>/dev/null || fail "openssl could not sign the server's certificate"
# The system's hosts file, where it has one (a minimal root has none), with the server's name.
{ cat /etc/hosts 2>/dev/null || true; echo "$address feedback.nolt.app"; } >"$work/hosts"
# /etc seen through a layer of the namespace's own, so files are written there whether or not the
# system has them.
mkdir -p "$work/etc-layer"
mount -t tmpfs -o mode=0755 nolt-e2e-etc "$work/etc-layer" || fail "could not make the namespace's /etc layer"
mkdir "$work/etc-layer/upper" "$work/etc-layer/work"
mount -t overlay -o "lowerdir=/etc,upperdir=$work/etc-layer/upper,workdir=$work/etc-layer/work" nolt-e2e-etc /etc ||
  fail "could not lay the namespace's layer over /etc"
cp --remove-destination "$work/hosts" /etc/hosts || fail "could not give the namespace its hosts file"
mkdir -p /etc/ssl/certs && cp --remove-destination "$work/ca.pem" /etc/ssl/certs/ca-certificates.crt ||
  fail "could not give the namespace its CA bundle"

/usr/bin/python3 "$here/feedback-server.py" "$address" 443 "$work/server.pem" "$work/server.key" "$work/reports" \
  >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do [ -f "$work/reports/ready" ] && break; sleep 0.1; done
[ -f "$work/reports/ready" ] || { cat "$work/server.out" >&2; fail "the feedback server did not start"; }

# The recording browser: the desktop's link handler writes down what it was given.
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened.txt" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
opened() { grep -qxF "$1" "$work/opened.txt" 2>/dev/null; }

trap 'kill "$server" 2>/dev/null || true' EXIT

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
# A first recording, discarded (so nothing waits for its notes), is logged with its free space,
# its stop's reason and counts and its receipt; a second one is ended by a fatal signal.
record_new_meeting
grep '"event":"recording.start"' "$log" | tail -1 | grep -F '"freeBytes":' >/dev/null || fail "recording.start lacks freeBytes"
speak_both 1
finish_speaking
press "Someone objects"
press "Stop and discard everything recorded…" --role "menu item"
press "Stop and delete everything" --within "Stop and discard this recording?"
wait_for_log '"event":"recording.stop"'
stop_line="$(grep '"event":"recording.stop"' "$log" | tail -1)"
for field in '"reason":"discard"' '"micSegments":' '"systemSegments":' '"gaps":' '"missing":'; do
  grep -qF "$field" <<<"$stop_line" || fail "recording.stop lacks $field: $stop_line"
done
wait_for_log '"event":"receipt"'
wait_for_names "The recording was stopped and everything it captured was deleted. Nothing was transcribed."
press "OK" --within "Nolt"
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
press "Start recording"
wait_for_log '"event":"recording.start"' 2
speak_both 1
finish_speaking
wait_for_name_starting "Recording 0"
kill -SEGV "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq $((128 + 11)) ] || fail "nolt ended with $status after SIGSEGV, not by the signal"
[ -s "$XDG_STATE_HOME/Nolt/logs/crash-record" ] || fail "the fatal-signal handler left no record"

start_app
wait_for_names "Nolt quit unexpectedly during a recording last time." "Send Report…" "Not now"
screenshot e2e-feedback-banner.png
report="$(ls "$XDG_STATE_HOME"/Nolt/logs/Crashes/crash-*.json)" || fail "no crash report was kept"
[ "$(echo "$report" | wc -l)" -eq 1 ] || fail "more than one crash report: $report"
press "Send Report…"
wait_gone "Nolt quit unexpectedly during a recording last time."
wait_for_names "Send Feedback" "Attach diagnostic log" "Send feedback"
message="$(a11y text "Message")"
[ "${message% }" = "Nolt quit unexpectedly." ] || fail "the report's message reads \"$message\""
screenshot e2e-feedback-window.png
press "Send feedback"
wait_for_name_starting "Report accepted for delivery to Nolt support. Thank you. Report ID: "
screenshot e2e-feedback-sent.png
sent=("$work"/reports/report-*.json)
[ "${#sent[@]}" -eq 1 ] || fail "the server got ${#sent[@]} reports"
/usr/bin/python3 - "${sent[0]}" "$work/archive.zip" <<'PY' || fail "the report is not a crash report with its archive"
import base64, json, sys
report = json.load(open(sys.argv[1]))
assert report["kind"] == "Problem", report["kind"]
assert report["message"].startswith("Nolt quit unexpectedly."), report["message"]
# The system details name the Linux system and the sound server that recorded, not a stored code.
assert "\nSound server: pulseaudio " in report["message"] or "\nSound server: PulseAudio (on PipeWire " in report["message"], report["message"]
open(sys.argv[2], "wb").write(base64.b64decode(report["diagnostics"]))
PY
mkdir -p "$work/archive"
unzip -q "$work/archive.zip" -d "$work/archive" || fail "unzip could not read the archive"
# Everything in one folder, dated today.
ls "$work"/archive/Nolt-diagnostics/Crashes/crash-*.json >/dev/null 2>&1 || fail "the archive holds no crash report"
ls "$work"/archive/Nolt-diagnostics/Logs/*.log >/dev/null 2>&1 || fail "the archive holds no log"
[ "$(ls -A "$work/archive")" = "Nolt-diagnostics" ] || fail "the archive holds more than its folder: $(ls -A "$work/archive")"
/usr/bin/python3 -c 'import datetime, sys, zipfile
today = datetime.date.today().timetuple()[:3]
assert all(entry.date_time[:3] == today for entry in zipfile.ZipFile(sys.argv[1]).infolist())' "$work/archive.zip" ||
  fail "the archive's entries are not dated today"
# The meeting's own words and the person's folder never go: its title, what was said, the home.
! grep -rqF -e "Untitled meeting" -e "$HOME" "$work/archive" || fail "the archive holds a title or the home folder"

# Help's commands.
a11y activate "Send Feedback"
keys Escape
wait_gone "Send feedback"
press "Help"
press "Nolt Help" --role "menu item"
wait_until "opened the guide in the browser" opened "https://nolt.app/guide"
press "Help"
press "Troubleshooting" --role "menu item"
wait_until "opened the support page in the browser" opened "https://nolt.app/support"
press "Help"
press "Send Feedback…" --role "menu item"
wait_for_names "Send feedback"
# What the diagnostic log holds, shown in the window.
press "Show what's in the log"
wait_for_name_starting "The last "
a11y text "Log preview" | grep -F '"event":"crashReport.received"' >/dev/null || fail "the log preview does not show the crash report's line"
screenshot e2e-feedback-log.png
a11y activate "Send Feedback"
keys Escape
wait_gone "Send feedback"

# A passage's "Report issue" opens the window with the passage's report, its words left out.
first_passage="Thanks for joining the launch review. The purpose of this meeting is to decide what remains before we can ship the new dashboard."
open_demo_meeting
wait_for_names "$first_passage"
type_into "Find a phrase or claim" "dark theme"
wait_gone "$first_passage"
press "Report issue ▾"
press "Wrong words" --role "menu item"
wait_for_names "Send Feedback" "Include this passage's words in the report"
message="$(a11y text "Message")"
case "$message" in
  "Passage issue: Wrong words"*"What happened: ") ;;
  *) fail "the passage's report reads \"$message\"" ;;
esac
case "$message" in *"dark theme"*) fail "the passage's words went into the message" ;; esac
screenshot e2e-feedback-passage.png

stop_app
