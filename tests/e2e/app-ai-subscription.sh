#!/usr/bin/env bash
# A new person who already pays for a Claude plan has Nolt write notes through it, on a fresh
# home with nothing written by the test: a `claude` program on PATH answers as the official
# tool signed in with a Max plan (and writes notes when asked); no `codex` is installed.
#   - Edit → "Settings…" → "AI & cost" → "Use my subscription (Claude or ChatGPT)" shows Claude
#     Code signed in with Max and Codex not installed, with its install and sign-in commands;
#     copying one marks that one "Copied";
#   - "Use Claude Code for notes" makes it the note writer: "Writing your notes", the chooser
#     marks the subscription row "In use", and the tab's "Notes writer (advanced)" section below
#     shows its model; leaving the tab and coming back shows the chooser's header again;
#   - a recording imported into a new meeting is transcribed and its notes come from the tool.
#   app-ai-subscription.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ai-subscription.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-ai-subscription: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/window-tools.sh"

# The tool as Claude Code answers: its sign-in status as JSON, and one note run's answer.
tools="$XDG_RUNTIME_DIR/tools"
mkdir -p "$tools"
cat >"$tools/claude" <<'EOF'
#!/bin/sh
if [ "$1" = auth ]; then
  echo '{"loggedIn":true,"authMethod":"claude.ai","subscriptionType":"max"}'
  exit 0
fi
cat >/dev/null
echo "$@" >>"$XDG_RUNTIME_DIR/claude-runs.txt"
printf '%s\n' '{"result":"## Summary\n- The standup moves to half past nine on Monday, written by the subscription.","usage":{"input_tokens":120,"output_tokens":20}}'
EOF
chmod +x "$tools/claude"
export PATH="$tools:$PATH"
command -v codex >/dev/null && fail "a codex program is installed on this machine; the test needs none"

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "AI & cost"
press "Use my subscription (Claude or ChatGPT)"
wait_for_names "Claude Code — signed in with Max" "Codex (ChatGPT) — not installed" "Check again"
press "Copy npm install -g @openai/codex"
wait_for_names "Copied npm install -g @openai/codex" "Copy codex login"
screenshot e2e-ai-subscription.png

press "Use Claude Code for notes"
wait_for_names "Writing your notes"
wait_gone "Use Claude Code for notes"
wait_for_names "Copied npm install -g @openai/codex"
screenshot e2e-ai-subscription-in-use.png

# Below the chooser, the notes writer's advanced section follows the choice before any save.
a11y wait "Notes writer (advanced)" "Comparison model (advanced)" "Claude CLI path (optional)" --hidden
xdotool mousemove 380 400 click --repeat 15 --delay 50 5
wait_for_names "Subscription CLI paths (advanced)" "Codex CLI path (optional)"
[ "$(a11y text "Notes writer (advanced): Model ID")" = sonnet ] || fail "the advanced writer section does not show the subscription's model"
screenshot e2e-ai-advanced.png
# Back on the tab from another, it shows the chooser's header again.
press "Privacy"
press "AI & cost"
wait_for_names "Choose how Nolt's AI works" "Use my subscription (Claude or ChatGPT)"
keys Escape

# A recording imported into a new meeting: transcribed here, its notes written by the tool.
process_spoken_standup
wait_for_name_starting "Note, unverified: ⁨The standup moves to half past nine on Monday, written by the subscription."
[ -s "$XDG_RUNTIME_DIR/claude-runs.txt" ] || fail "the notes did not come from the claude tool"
grep -q -- "--model sonnet" "$XDG_RUNTIME_DIR/claude-runs.txt" || fail "the tool was not asked with its default model"
screenshot e2e-ai-subscription-notes.png

stop_app
echo "app-ai-subscription: the subscription writes the notes; screenshots in $artifacts/e2e-ai-subscription*.png"
