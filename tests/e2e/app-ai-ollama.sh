#!/usr/bin/env bash
# A new person sets up the local Ollama service's model from Settings, on a fresh home with
# nothing written by the test. The deployment names a loopback peer that plays the Ollama
# service through OLLAMA_HOST, and an `ollama` program on PATH stands for the installed one.
#   - "AI & cost" → "Ollama (advanced)" → "Set up Ollama and download a model" opens the sheet;
#   - with the service stopped it says where the program is and how to start it; "Recheck"
#     finds the started service and its version;
#   - "Download local model" pulls the recommended tag through the service's pull stream, shown
#     as the model's size and percent while it runs, and the sheet reads "Downloaded and ready
#     in Ollama.";
#   - "Use for meeting notes" says so and puts the model into the draft (the notes writer's
#     section shows it with its caption), and "Save settings" stores it, which takes away the
#     verdict of the AI setup check made before.
#   app-ai-ollama.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ai-ollama.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-ai-ollama: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/window-tools.sh"

peer_pid=""
trap 'kill ${peer_pid:+"$peer_pid"} 2>/dev/null || true' EXIT

# The installed program: never run, only found.
mkdir -p "$XDG_RUNTIME_DIR/bin"
printf '#!/bin/sh\nexit 1\n' >"$XDG_RUNTIME_DIR/bin/ollama"
chmod +x "$XDG_RUNTIME_DIR/bin/ollama"
export PATH="$XDG_RUNTIME_DIR/bin:$PATH"

# The loopback service: down until the "up" file exists; the recommended model is listed once
# it has been pulled. Every request's method and path are logged.
up="$XDG_RUNTIME_DIR/ollama-up"
release="$XDG_RUNTIME_DIR/ollama-release"
requests="$XDG_RUNTIME_DIR/ollama-requests.txt"
cat >"$XDG_RUNTIME_DIR/ollama.py" <<'EOF'
import http.server, json, os, sys, time
log = open(sys.argv[1], "a", buffering=1)
up, release = sys.argv[2], sys.argv[3]
models = [{"name": "qwen3:4b", "model": "qwen3:4b", "size": 2500000000}]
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
        log.write(f"GET {self.path}\n")
        if not os.path.exists(up): return self.reply(503, {"error": "not started"})
        if self.path == "/api/version": return self.reply(200, {"version": "0.12.3"})
        if self.path == "/api/tags": return self.reply(200, {"models": models})
        self.reply(404, {"error": "not found"})
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        log.write(f"POST {self.path} {body.decode()}\n")
        if self.path != "/api/pull": return self.reply(404, {"error": "not found"})
        tag = json.loads(body)["model"]
        # As the service streams a pull: the weights layer, a quarter of it, then (once the
        # "release" file exists) the rest, a small second layer and the closing statuses.
        weights, licence = "sha256:" + "b" * 64, "sha256:" + "c" * 64
        first = [{"status": "pulling manifest"},
                 {"status": "pulling " + weights[7:19], "digest": weights, "total": 4000000000, "completed": 1000000000}]
        rest = [{"status": "pulling " + weights[7:19], "digest": weights, "total": 4000000000, "completed": 4000000000},
                {"status": "pulling " + licence[7:19], "digest": licence, "total": 11000, "completed": 11000},
                {"status": "verifying sha256 digest"}, {"status": "writing manifest"}, {"status": "success"}]
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ndjson")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        def send(lines):
            data = b"".join(json.dumps(line).encode() + b"\n" for line in lines)
            self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
            self.wfile.flush()
        send(first)
        while not os.path.exists(release): time.sleep(0.05)
        send(rest)
        self.wfile.write(b"0\r\n\r\n")
        models.insert(0, {"name": tag, "model": tag, "size": 7200000000})
    def log_message(self, *args): pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Ollama)
print(server.server_port, flush=True)
server.serve_forever()
EOF
/usr/bin/python3 "$XDG_RUNTIME_DIR/ollama.py" "$requests" "$up" "$release" >"$XDG_RUNTIME_DIR/ollama.port" &
peer_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/ollama.port" "Ollama peer"
export OLLAMA_HOST="127.0.0.1:$port"

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "AI & cost"
# A check of the setup as it was: its verdict replaces the explanation.
explanation="Tests each part — models present, Ollama running, sign-ins, keys and disk space — and offers a fix for anything that isn't working. Key checks use the provider's free model list."
wait_for_names "Check AI setup" "$explanation" --hidden
press "Check AI setup"
a11y gone "$explanation" --hidden || fail "the check showed no verdict"
screenshot e2e-ai-ollama-card.png
# The section lies below the fold of the tab.
a11y wait "Ollama (advanced)" "Set up Ollama and download a model" --hidden
press "Set up Ollama and download a model" --hidden
wait_for_names "Set up local AI" "Install and open Ollama, then recheck its local service."
wait_for_names "Installed at $XDG_RUNTIME_DIR/bin/ollama. Start its service (ollama serve, or your system's Ollama service), then recheck."
touch "$up"
press "Recheck"
wait_for_names "Running locally · version 0.12.3" "Downloaded models: qwen3:4b"
press "Download local model"
# The download reads as the whole model's size and share, not the service's raw status.
wait_for_names "Downloading… 1.0 GB of 4.0 GB (25%)" "Cancel download"
screenshot e2e-ai-ollama-download.png
touch "$release"
wait_for_names "Downloaded and ready in Ollama." "Downloaded models: gemma4:e2b-it-qat, qwen3:4b"
grep -q 'POST /api/pull .*"gemma4:e2b-it-qat"' "$requests" || fail "the recommended model was not pulled"
press "Use for meeting notes"
wait_for_names "gemma4:e2b-it-qat in Ollama now writes your meeting notes. Choose Save settings to keep it."
screenshot e2e-ai-ollama-sheet.png
press "Done"
wait_gone "Set up local AI"
# Below the fold, the notes writer's section follows the choice before any save, with the
# caption for an Ollama model.
xdotool mousemove 380 400 click --repeat 15 --delay 50 5
wait_for_names "Ollama (advanced)" "Set up Ollama and download a model" \
  "Runs through your local Ollama service. Download the selected model in Local AI setup. Long meetings are condensed in sections."
[ "$(a11y text "Notes writer (advanced): Model ID")" = gemma4:e2b-it-qat ] || fail "the notes writer does not show the chosen model"
screenshot e2e-ai-ollama-section.png
press "Save settings"
wait_for_names "Saved"
# The verdict of the check before the switch is gone with the saved choice.
wait_for_names "$explanation" --hidden
grep -rqs "gemma4:e2b-it-qat" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" || fail "the chosen model was not saved"
grep -v "^GET /api\|^POST /api/pull" "$requests" && fail "the app asked the service for something else"

stop_app
echo "app-ai-ollama: the sheet pulled and chose the model; screenshots in $artifacts/e2e-ai-ollama*.png"
