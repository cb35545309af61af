#!/usr/bin/env bash
# A new person pastes an OpenAI key and has Nolt write notes with it, on a fresh home with
# nothing written by the test. The deployment names an OpenAI-compatible server on this
# computer through OPENAI_BASE_URL (a loopback server that plays OpenAI: its model list for the
# key check, its chat completions for the notes), and the desktop keyring (gnome-keyring's
# Secret Service, unlocked) keeps the key.
#   - "AI & cost" → "Use an API key" says where OpenAI's key and notes go;
#   - the providers are chosen by their accessibility action;
#   - the key typed into the password field "OpenAI API key", which reads only as its mask, is
#     checked ("Key works. 2 models available.") and saved, and "Use OpenAI for notes" makes
#     OpenAI the writer;
#   - a recording imported into a new meeting is transcribed on this computer and its notes come
#     from the server, which saw the key only in its Authorization header.
#   app-ai-key.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ai-key.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-ai-key: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/window-tools.sh"

keyring=""
provider_pid=""
trap 'kill ${keyring:+"$keyring"} ${provider_pid:+"$provider_pid"} 2>/dev/null || true' EXIT
start_keyring

# The loopback provider: the key it accepts, and every request's path and key header logged.
requests="$XDG_RUNTIME_DIR/provider-requests.txt"
/usr/bin/python3 "$here/openai-provider.py" "$requests" sk-e2e-test-key \
  "## Summary"$'\n'"- The standup moves to half past nine on Monday, written with the key." \
  >"$XDG_RUNTIME_DIR/provider.port" &
provider_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/provider.port" "provider"
export OPENAI_BASE_URL="http://127.0.0.1:$port/v1"

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "AI & cost"
press "Use an API key"
wait_for_names "Keys and notes for OpenAI go to $OPENAI_BASE_URL, as OPENAI_BASE_URL on this computer says."
# The providers are chosen by their accessibility action.
press "Anthropic" --within "Provider"
wait_for_names "Get an API key from Anthropic"
press "OpenAI" --within "Provider"
wait_for_names "Get an API key from OpenAI"
# The password field is found by its name and typed into; a screen reader reads only its mask.
a11y activate "Settings"
type_into "OpenAI API key" "sk-e2e-test-key"
case "$(a11y text "OpenAI API key")" in *sk-*) fail "the password field hands its key to assistive technology" ;; esac
press "Check key"
wait_for_names "Key works. 2 models available."
press "Use OpenAI for notes"
wait_for_names "Writing your notes"
screenshot e2e-ai-key.png
grep -q "GET /v1/models Bearer sk-e2e-test-key" "$requests" || fail "the key check did not reach the provider with the key"
grep -rq "sk-e2e-test-key" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" && fail "the key was written outside the keyring"
keys Escape

process_spoken_standup
wait_for_name_starting "Note, unverified: ⁨The standup moves to half past nine on Monday, written with the key."
grep -q "POST /v1/chat/completions Bearer sk-e2e-test-key" "$requests" || fail "the notes did not come from the provider"
screenshot e2e-ai-key-notes.png

stop_app
echo "app-ai-key: the key writes the notes; screenshots in $artifacts/e2e-ai-key*.png"
