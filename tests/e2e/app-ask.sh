#!/usr/bin/env bash
# A new person asks their meetings, on a fresh home with nothing written by the test. A loopback
# peer plays the local Ollama service (OLLAMA_HOST): it lists its model, writes a recording's
# notes, and answers a library question citing sources [1] and [7] of the prompt.
#   - "Try a demo meeting (2 min)"; Settings, "AI & cost": the Ollama model for meeting notes,
#     "Save settings"; a recording about the launch imported and processed;
#   - Ctrl+K, "When is the launch?": the demo's decision among the instant results; "Open in
#     meeting" closes the window and focuses its passage;
#   - Ctrl+K again, "Write an answer": the cited answer, formatted from its Markdown (a heading,
#     strong emphasis, a list; the writer's HTML as typed), "Sources (…, 1 cited)", the ignored
#     [7]; clicking its link [1] closes the window for the cited meeting;
#   - "Save question"; "Actions", "Weekly recap" runs; "Manage saved actions…", the starter's
#     copy saved as "Weekly recap (my copy)";
#   - after a restart the saved question and the saved action are listed.
#   app-ask.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ask.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-ask: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"

peer_pid=""
trap 'kill ${peer_pid:+"$peer_pid"} 2>/dev/null || true' EXIT

# The loopback service. Chat requests are logged one JSON line each.
requests="$XDG_RUNTIME_DIR/ollama-requests.txt"
cat >"$XDG_RUNTIME_DIR/ollama.py" <<'PEER'
import http.server, json, sys
log = open(sys.argv[1], "a", buffering=1)
models = [{"name": "gemma4:e2b-it-qat", "model": "gemma4:e2b-it-qat", "size": 7200000000}]
NOTES = "## Decisions\n- The launch moves to Friday.\n\n## Owners and next steps\n- Maya will tell support on Monday.\n"
ANSWER = ("## Summary\nThe launch is set for **Friday** [1]. The budget is settled [7].\n\n"
          "- Support hears on Monday <img src=\"x.png\"> [1]\n")
class Ollama(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def reply(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        if self.path == "/api/version": return self.reply(200, {"version": "0.12.3"})
        if self.path == "/api/tags": return self.reply(200, {"models": models})
        self.reply(404, {"error": "not found"})
    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
        if self.path != "/api/chat": return self.reply(404, {"error": "not found"})
        system = body["messages"][0]["content"]
        asked = "NO_ANSWER" in system
        log.write(json.dumps({"library": asked, "user": body["messages"][1]["content"]}) + "\n")
        self.reply(200, {"message": {"role": "assistant", "content": ANSWER if asked else NOTES},
                         "prompt_eval_count": 900, "eval_count": 40, "done": True})
    def log_message(self, *args): pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Ollama)
print(server.server_port, flush=True)
server.serve_forever()
PEER
/usr/bin/python3 "$XDG_RUNTIME_DIR/ollama.py" "$requests" >"$XDG_RUNTIME_DIR/ollama.port" &
peer_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/ollama.port" "Ollama peer"
export OLLAMA_HOST="127.0.0.1:$port"

open_ask() {
  a11y activate "Nolt"
  keys ctrl+k
  wait_for_names "Ask your meetings" "Write an answer" "Actions"
}
# One look of the driver, for the conditions below: a failure is "not yet", not the test's end.
look() { A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" "$@"; }
# Holds when the field $1 shows the text $2, or any text when $2 is empty.
field_shows() {
  local shown
  shown="$(look text "$1")" || return 1
  if [ -n "$2" ]; then [ "$shown" = "$2" ]; else [ -n "$shown" ]; fi
}
sources_cited() { look names | grep "^Sources (" | sed -n 1p | grep ", 1 cited)$" >/dev/null; }
recap_sent() { [ "$(grep -c '"library": true' "$requests")" -ge 2 ]; }
# The accessible name of the first shown row that ends with $1.
row_named() {
  local found=""
  for _ in $(seq 60); do
    found="$(a11y names | grep -- "$1\$" | sed -n 1p || true)"
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.5
  done
  screenshot e2e-ask-missing-row.png
  a11y names --hidden --roles >&2
  fail "no row ends with \"$1\""
}

start_app
press "Try a demo meeting (2 min)"
wait_for_names "Decision, unverified: ⁨The launch is set for Friday, October 9.⁩" "Skip tour"
press "Skip tour"
wait_gone "Skip tour"

use_ollama_for_notes

voice="$XDG_RUNTIME_DIR/launch.wav"
espeak-ng -v en-us -w "$voice" "the launch moves to friday and maya tells support on monday" || fail "espeak-ng failed"
import_into_new_meeting "$voice"
wait_for_names "Saved recordings (1)"
# The written notes keep only what the rough notes or the transcript support, and PocketSphinx
# need not hear espeak-ng's words right: the person's own notes hold the decision.
type_into "My notes" "The launch moves to Friday." --role text
press "Process audio"
# Transcribing and writing run under the sanitizers: on two busy cores this took over a minute.
window_wait=180 wait_for_names "Decision, unverified: ⁨The launch moves to Friday.⁩"

# --- Instant results and a passage opened ------------------------------------------------------
open_ask
type_into "Question" "When is the launch?"
demo_row="$(row_named ": ⁨The launch is set for Friday, October 9.⁩")"
wait_for_names "$demo_row"
screenshot e2e-ask-instant.png
press "Open in meeting" --within "$demo_row"
wait_gone "Write an answer"
wait_for_names "Decision, unverified: ⁨The launch is set for Friday, October 9.⁩"
wait_until "focused the decision's passage" field_shows "Find a phrase or claim" ""
focused_text="$(a11y text "Find a phrase or claim")"
echo "app-ask: the decision opened at the passage \"$focused_text\""

# --- The written answer ----------------------------------------------------------------------------
open_ask
[ "$(a11y text "Question")" = "When is the launch?" ] || fail "the window did not keep the question"
press "Write an answer"
wait_for_names "Written answer" "Ignored 1 citation that match no source."
# A screen reader reads the answer itself, not only its name.
answer="$(a11y text "Written answer" --role text)"
case "$answer" in
  *"The launch is set for Friday [1]. The budget is settled"*) ;;
  *) fail "a screen reader reads the written answer as \"$answer\"" ;;
esac
# Formatted as the notes are: no Markdown marks, and the writer's HTML shown as typed.
case "$answer" in
  *"##"* | *"**"* | *"- Support"*) fail "the written answer shows its Markdown: \"$answer\"" ;;
  *"Summary"*'Support hears on Monday <img src="x.png">'*) ;;
  *) fail "the written answer lost its heading or the writer's text: \"$answer\"" ;;
esac
wait_for_name_starting "Sources ("
wait_until "counted the one cited source" sources_cited
grep -q '"library": true' "$requests" || fail "the question did not reach the writer"
grep '"library": true' "$requests" | grep "When is the launch?" >/dev/null || fail "the prompt lacks the question"
screenshot e2e-ask-answer.png
# A source link in the answer (drawn in plum) opens its passage, as the sources list's entry does.
a11y click-colour "Written answer" 634557 --role text
# Like "Open in meeting", the link closes the window for the meeting it opens.
wait_gone "Write an answer"
open_ask
wait_for_names "Written answer"

press "Save question"
wait_for_names "Unsave question"
[ -s "$XDG_DATA_HOME/Nolt/local/ask.json" ] || fail "the saved question was not written"

# --- A starter action, and its copy saved ------------------------------------------------------
press "Actions"
press "Weekly recap" --role "menu item"
wait_for_names "Weekly recap · Past 7 days · sampled sources"
wait_for_names "Written answer"
wait_until "asked the writer for the weekly recap" recap_sent
press "Actions"
press "Manage saved actions…" --role "menu item"
wait_for_names "Saved actions" "Starters — customize a copy" "Save action"
press "Weekly recap" --within "Saved actions"
wait_until "named the starter's copy as a copy" field_shows "Action name" "Weekly recap (my copy)"
press "Save action"
wait_for_names "Your actions" "Delete"
screenshot e2e-ask-actions.png
grep -q "Weekly recap (my copy)" "$XDG_DATA_HOME/Nolt/local/saved-actions.json" || fail "the action was not saved"
press "Done" --within "Saved actions"
wait_gone "Save action"
stop_app

# --- After a restart -------------------------------------------------------------------------------
start_app
wait_for_names "New Meeting"
open_ask
wait_for_names "When is the launch?"
press "Actions"
wait_for_names "Weekly recap (my copy)"
keys Escape
screenshot e2e-ask-restart.png
stop_app
echo "app-ask: instant results, a cited answer, a saved question and a saved action; screenshots in $artifacts/e2e-ask-*.png"
