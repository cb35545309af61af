#!/usr/bin/env bash
# A person with a laptop screen and the keyboard alone (key events through xdotool: Tab,
# Shift+Tab, Space, Return, the arrow keys, Escape, F10 and Ctrl with a letter), on a fresh home,
# checking at each step what has the keyboard focus: the first run's four steps and "Decide AI
# later", Ctrl+N and the new meeting's first control, F10 and the arrows through the menus,
# Settings by Ctrl+comma and its AI & cost tab walked by Tab with the focused control in view,
# and the "Set up local AI" sheet, which takes the focus, keeps Tab inside, chooses the loopback
# Ollama service's model by "Use for meeting notes" and gives the focus back to its button on
# Escape, and "Save settings", twice, the second time finding the model saved and ready; then
# the Setup tab's recording setup page and its audio check, started, read, its technical details
# copied and closed by keys, the focus going back to each opener; last a new meeting recorded
# with notes typed into "My notes", its notes written through that model, then "More" → "Export
# as Markdown…", "Choose Folder…" and the vault's path typed into the folder panel: one note on
# disk with the typed and the written notes.
# Screenshots go to the artifacts.
#
# With "pointer" as its third argument the same person uses the pointer alone (xdotool moving to the
# middle of each control's extent as the accessibility tree gives it, and clicking): the first
# run's steps with the audio check and "Decide AI later", a new meeting recorded with notes
# typed into "My notes" (the notes writer, never set up, fails and "Not now" is clicked), then
# "More" → "Export as Markdown…", "Choose Folder…" clicked once and the vault double-clicked to
# in the folder panel: one panel, one note on disk, nothing asked after "Done"; and File →
# Export → "PDF…", the folder double-clicked to in the save panel and a name typed without its
# extension, saved as a PDF with ".pdf" that pdfinfo reads.
#   app-keyboard-only.sh <nolt program> <artifacts folder> [keyboard|pointer]
# Runs itself again in a private desktop session (desktop-session.sh) on a screen of
# NOLT_E2E_SCREEN (1024x700 unless set), under a window manager.
set -euo pipefail

nolt="$1"
artifacts="$2"
input="${3:-keyboard}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
export NOLT_E2E_SCREEN="${NOLT_E2E_SCREEN:-1024x700}"
. "$here/desktop-session.sh" "$here/app-keyboard-only.sh" "$nolt" "$artifacts" "$input"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-keyboard-only ($input): $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"
window_wait=120
shot() { screenshot "e2e-$input-$NOLT_E2E_SCREEN-$1.png"; }

# The vault $1 holds one note, with the notes typed while recording.
one_note_in() {
  local note
  note="$(ls "$1"/*.md 2>/dev/null)"
  [ "$(wc -l <<<"$note")" = 1 ] && [ -n "$note" ] || fail "not one note in the vault: $(ls -R "$1")"
  grep -F "Launch moves to Friday" "$note" >/dev/null || fail "the note lacks the typed notes: $(cat "$note")"
}

# The pointer's road after the first run: a recording with notes, and its exports through the
# app's panels.
pointer_road() {
  local vault="$HOME/Vault" files="$HOME/Exports" title
  mkdir -p "$vault" "$files"
  click "New Meeting" --role "push button" --nth 1
  wait_for_names "Start recording"
  click "Start recording"
  wait_for_log '"event":"recording.start"'
  click "My notes" --role "text"
  speak_both 1
  a11y write "Launch moves to Friday"
  finish_speaking
  shot recording
  click "Stop recording" --within "Nolt"
  wait_for_log '"event":"recording.stop"'
  window_wait=180 wait_for_log '"event":"transcription.finish"'
  # The notes writer was left for later: its question is put off.
  wait_for_names "Notes weren't written" "Not now"
  click "Not now" --role "push button"
  wait_gone "Try again"
  title="$(a11y text "Meeting title")"

  click "More"
  click "Export as Markdown…" --role "menu item"
  wait_for_names "Include transcript" "Choose Folder…"
  shot markdown-options
  click "Choose Folder…"
  # One click: the switches give way to the folder panel at once.
  wait_gone "Include transcript"
  a11y wait "Parent Folder" "Export" --within "Nolt"
  panel_click_to_folder "Nolt" "$vault"
  shot markdown-folder
  click "Export" --role "push button" --within "Nolt"
  wait_for_names "Exported “⁨$title⁩”" "Done"
  click "Done"
  wait_gone "Show in Files"
  ! a11y names | grep -x -e "Parent Folder" -e "Include transcript" >/dev/null ||
    fail "another panel came up after the export"
  one_note_in "$vault"

  click "File"
  click "Export" --role "menu item"
  click "PDF…" --role "menu item"
  a11y wait "File name" "Parent Folder" --within "Nolt"
  panel_click_to_folder "Nolt" "$files"
  click "File name" --within "Nolt"
  keys ctrl+a
  a11y write "Launch notes"
  shot pdf-name
  click "Export" --role "push button" --within "Nolt"
  wait_for_names "Exported “⁨$title⁩”" "Done"
  click "Done"
  wait_gone "Show in Files"
  [ ! -e "$files/Launch notes" ] || fail "the PDF was saved without its extension"
  pdfinfo "$files/Launch notes.pdf" | grep -E "^Pages: +[0-9]+$" >/dev/null ||
    fail "no PDF with its extension where it was saved: $(ls "$files")"
}

start_window_manager
if [ "$input" = keyboard ]; then
  # The loopback Ollama service the keyboard sets up as the notes writer: it writes the decision
  # from the typed notes.
  peer_pid=""
  trap 'kill "$manager" ${peer_pid:+"$peer_pid"} 2>/dev/null || true' EXIT
  ai_decision="The launch moves to Friday."
  requests="$XDG_RUNTIME_DIR/ollama-requests.txt"
  printf '[{"kind": "notes", "answer": "## Decisions\\n- %s\\n"}]\n' "$ai_decision" >"$XDG_RUNTIME_DIR/ollama-rules.json"
  /usr/bin/python3 "$here/ollama-writer.py" "$requests" "$XDG_RUNTIME_DIR/ollama-rules.json" >"$XDG_RUNTIME_DIR/ollama.port" &
  peer_pid=$!
  wait_for_port "$XDG_RUNTIME_DIR/ollama.port" "Ollama peer"
  export OLLAMA_HOST="127.0.0.1:$port"
fi
start_app

if [ "$input" = pointer ]; then
  wait_for_names "Set up recording"
  click "Set up recording"
  wait_for_names "Step 1 of 4"
  click "Continue"
  wait_for_names "Step 2 of 4"
  click "Continue"
  wait_for_names "Step 3 of 4" "$check_button"
  click "$check_button"
  speak_through_check
  click "Continue"
  wait_for_names "Step 4 of 4" "Decide AI later"
  shot first-run-step-4
  click "Decide AI later" --role "push button"
  wait_for_names "Your conversations, connected."
  pointer_road
  stop_app
  echo "app-keyboard-only: the first run, a recording with notes and its Markdown and PDF exports by the pointer at $NOLT_E2E_SCREEN; screenshots in $artifacts/e2e-pointer-*.png"
  exit 0
fi

# The first run: the welcome screen's ways on, then the four steps by Return, then "Decide AI
# later" by Tab and Space.
wait_for_focus "Try a demo meeting (2 min)"
tab_to "Set up recording"
keys space
wait_for_names "Step 1 of 4"
for step in "Step 2 of 4" "Step 3 of 4" "Step 4 of 4"; do
  keys Return
  wait_for_names "$step"
done
shot first-run-step-4
tab_to "Decide AI later"
keys space
wait_for_names "Your conversations, connected."

# Ctrl+N: the new meeting takes the keyboard.
keys ctrl+n
focused=""
for _ in $(seq 40); do
  # Somewhere in the meeting shown: neither nowhere, nor the window itself, nor the sidebar.
  focused="$(a11y_ask 1 focused 2>/dev/null)" || focused=""
  [ -n "$focused" ] && [ "$focused" != "Nolt" ] && [ -z "$(a11y_ask 1 focused --within "Library" 2>/dev/null)" ] && break
  focused=""
  sleep 0.25
done
[ -n "$focused" ] || fail "the new meeting has not the keyboard focus ($(a11y focused) has it)"
shot new-meeting

# F10 opens the first menu; Right goes to the next, Escape closes them.
keys F10
a11y wait "New Meeting" --role "menu item"
shot file-menu
keys Right
a11y wait "Settings…" --role "menu item"
keys Escape Escape
wait_gone "Settings…" --role "menu item"

# The sheet's controls, which Tab and Shift+Tab go round; nothing of the page behind it.
in_ollama_sheet() {
  local focused
  focused="$(a11y_ask 1 focused 2>/dev/null)" || focused=""
  case "$focused" in
    "Done" | "Recheck" | "Official install instructions" | "Download local model" | "Cancel download" | \
      "Use for meeting notes" | "Use for transcription") ;;
    *) fail "Tab left the \"Set up local AI\" sheet: \"$focused\" has the keyboard focus" ;;
  esac
}

# Settings by Ctrl+comma on AI & cost: Tab walks its page, and the button of the Ollama sheet is
# shown when it has the focus; the sheet takes the focus and keeps Tab inside, the running
# loopback service's model is chosen for the meeting notes, Escape gives the focus back and
# "Save settings" stores it. The second pass ($1 = 2) finds what the first left: no "Saved"
# from before, the notes writer already on the model, the model ready without a download and
# none of the first sheet's confirmation.
ollama_by_keys() {
  local pass="$1" chosen="gemma4:e2b-it-qat in Ollama now writes your meeting notes. Choose Save settings to keep it."
  keys ctrl+comma
  wait_for_settings_tab "Setup"
  keys ctrl+Next ctrl+Next ctrl+Next
  wait_for_settings_tab "AI & cost"
  if [ "$pass" = 2 ]; then
    ! a11y names | grep -x "Saved" >/dev/null || fail "Settings shows \"Saved\" from its last opening"
    [ "$(a11y text "Notes writer (advanced): Model ID" --hidden)" = gemma4:e2b-it-qat ] ||
      fail "the notes writer is not on the model saved before"
  fi
  tab_to "Set up Ollama and download a model"
  shot "ai-tab-focus-in-view-$pass"
  keys space
  wait_for_names "Set up local AI"
  wait_for_focus "Done"
  for _ in 1 2 3 4 5 6 7 8; do
    keys Tab
    sleep 0.2
    in_ollama_sheet
  done
  keys shift+Tab
  in_ollama_sheet
  wait_for_names "Running locally · version 0.12.3" "Downloaded and ready in Ollama."
  shot "ollama-sheet-$pass"
  if [ "$pass" = 2 ]; then
    ! a11y names --within "Set up local AI" | grep -x -e "Download local model" -e "$chosen" >/dev/null ||
      fail "the sheet offers the download again or keeps the first choice's confirmation: $(a11y names --within "Set up local AI")"
  fi
  tab_to "Use for meeting notes"
  keys space
  wait_for_names "$chosen"
  keys Escape
  wait_gone "Set up local AI"
  wait_for_focus "Set up Ollama and download a model"
  tab_to "Save settings"
  keys space
  wait_for_names "Saved"
  grep -rqs "gemma4:e2b-it-qat" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" || fail "the chosen model was not saved"
}

# The road through the Ollama sheet twice, Settings closed by Escape between.
ollama_by_keys 1
keys Escape
wait_gone "Settings sections"
ollama_by_keys 2

# The Setup tab's recording setup page and its audio check sheet: the check started by Space,
# the keyboard on the control that takes the start button's place and then on the result's first
# one, the technical details copied by Space, and Escape back to each opener in turn.
keys ctrl+Prior ctrl+Prior ctrl+Prior
wait_for_settings_tab "Setup"
tab_to "Review devices and test audio"
keys space
wait_for_names "Set up recording" "Audio devices for this meeting"
tab_to "Run audio check"
shot recording-setup-page
keys space
wait_for_names "Check both audio tracks" "Start audio check"
[ -n "$(a11y focused --within "Check both audio tracks")" ] || fail "nothing in the audio check sheet has the focus"
# The sheet says how long the check listens.
length="$(a11y names --within "Check both audio tracks" | sed -n 's/^Speak and play sound from another app during the \([a-z-]*\)-second test\..*/\1/p')"
[ -n "$length" ] && [ "$length" != zero ] || fail "the audio check sheet names no length of its check: \"$length\""
tab_to "Start audio check"
shot audio-check-sheet
verdict="$XDG_RUNTIME_DIR/check-verdict"
rm -f "$verdict"
(until [ -e "$verdict" ]; do say room; done) &
speakers+=($!)
keys space
wait_for_names "Stop early"
wait_for_focus "Stop early"
wait_for_names "Run check again"
touch "$verdict"
finish_speaking
wait_for_names "Microphone" "Sound and a playable recording were captured. Play it to confirm the content."
wait_for_focus "Run check again"
tab_to "Copy technical details"
shot audio-check-result
keys space
wait_for_names "Technical details copied"
[ "$(xclip -o -selection clipboard | sed -n 1p)" = "Nolt audio check" ] ||
  fail "the clipboard holds no technical details: $(xclip -o -selection clipboard)"
keys Escape
wait_gone "Check both audio tracks"
wait_for_focus "Run audio check"
keys Escape
wait_gone "Set up recording"
wait_for_focus "Review devices and test audio"
keys Escape
wait_gone "Settings sections"

# A new meeting recorded with notes typed into "My notes", its notes writer's question put off,
# and its Markdown export through "More" and the folder panel, the path typed.
vault="$HOME/Vault"
mkdir -p "$vault"
keys ctrl+n
wait_for_names "Untitled meeting" "Start recording"
tab_to "Start recording"
keys space
wait_for_log '"event":"recording.start"'
# The notes field, past the "My notes" and "Enhanced" switches of the same names.
# A look for the focused field waits out its second on each switch; the focus's name asks at once.
for _ in $(seq 40); do
  [ "$(a11y_ask 1 focused 2>/dev/null)" = "My notes" ] &&
    [ "$(a11y_ask 1 focused --role text 2>/dev/null)" = "My notes" ] && break
  keys Tab
  sleep 0.2
done
speak_both 1
a11y write "Launch moves to Friday"
finish_speaking
shot recording
tab_to "Stop recording"
keys space
wait_for_log '"event":"recording.stop"'
window_wait=180 wait_for_log '"event":"transcription.finish"'
# The notes written through the loopback writer, from the typed line it was given.
window_wait=180 wait_for_names "Decision, unverified: ⁨$ai_decision⁩"
grep -F "Launch moves to Friday" "$requests" >/dev/null || fail "the writer was not given the typed notes"
shot notes-written
title="$(a11y text "Meeting title")"
tab_to "More"
keys space
a11y wait "Export as Markdown…" --role "menu item"
tab_to "Export as Markdown…" Down
shot more-menu
keys Return
wait_for_names "Include transcript" "Choose Folder…"
tab_to "Choose Folder…"
shot markdown-options
keys space
wait_gone "Include transcript"
a11y wait "Parent Folder" "Export" --within "Nolt"
keys ctrl+l
a11y write "$vault"
keys Return
panel_waits_for "Nolt" "$vault"
shot markdown-folder
tab_to "Export"
keys space
wait_for_names "Exported “⁨$title⁩”" "Done"
wait_for_focus "Show in Files"
tab_to "Done"
keys space
wait_gone "Show in Files"
one_note_in "$vault"
grep -F "$ai_decision" "$vault"/*.md >/dev/null || fail "the note lacks the AI notes: $(cat "$vault"/*.md)"
stop_app
echo "app-keyboard-only: the first run, Ctrl+N, the menus, Settings, the Ollama sheet, the audio check sheet and a recording with notes written through the loopback Ollama and exported as Markdown by keyboard at $NOLT_E2E_SCREEN; screenshots in $artifacts/e2e-keyboard-*.png"
