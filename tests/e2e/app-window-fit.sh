#!/usr/bin/env bash
# The app on a laptop's screen with the keyboard, under openbox on an X screen of the size given
# (NOLT_E2E_SCREEN: 1024x700, 1280x800), on a fresh home: past the welcome ("Skip for now") a new
# meeting shows in the main window, normal and then maximised through the window manager, with
# the sheets its home, toolbar and menus open; the demo meeting, with its notes, passages and
# speakers, maximised and normal; the demo meeting's sheets (its review, model
# comparison, questions, follow-up draft, story chapters, term note, the file panel and an
# attached photo's details); then the Settings window on each of its ten tabs, with the sheets
# its tabs open, the API key panel's question and the backup's progress. Each time every button
# the accessibility tree shows lies inside the screen and none overlaps another of its window or
# sheet, no text is cut off by the sheet or window that holds it, the meeting's actions show
# their titles, its language menu and the file panel's title show their whole text, its symbol
# buttons are square, and on every tab "Save settings" is on the screen. Ctrl+Q, typed while
# the Settings window has the keyboard, ends the app.
# Screenshots of each view go to the artifacts as e2e-fit-<size>-*.png.
#   app-window-fit.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-window-fit.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-window-fit: $*" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"

screen="$NOLT_E2E_SCREEN"
start_window_manager

# A loopback provider that takes the key typed in "AI & cost", for the question the key's panel
# asks before audio goes to the provider.
provider_pid=""
trap 'kill "$manager" ${provider_pid:+"$provider_pid"} 2>/dev/null || true' EXIT
/usr/bin/python3 "$here/openai-provider.py" "$XDG_RUNTIME_DIR/provider-requests.txt" sk-e2e-test-key "## Summary" \
  >"$XDG_RUNTIME_DIR/provider.port" &
provider_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/provider.port" "provider"
export OPENAI_BASE_URL="http://127.0.0.1:$port/v1"

# The window $1 (an X window), title bar and borders included, lies inside the screen; $2 names it.
framed_inside() {
  local window="$1" what="$2" x y width height left right top bottom
  x="$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')"
  y="$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')"
  width="$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')"
  height="$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')"
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  local screen_width="${screen%x*}" screen_height="${screen#*x}"
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + width + right)) -le "$screen_width" ] &&
    [ $((y + height + bottom)) -le "$screen_height" ] ||
    fail "$what lies outside the $screen screen: ${width}x$height at $x,$y within a frame of $left $right $top $bottom"
}
# The sheet named $3 (of the role $4, else any), open over the window titled $2, fits; its
# screenshot is $1; Escape closes it, or its button $5 where given. With sheet_only set, only
# the sheet that holds $3 is checked, not the window behind it.
sheet_only=""
sheet_fits() {
  local file="$1" window="$2" name="$3" role=(${4:+--role "$4"})
  a11y wait "$name" "${role[@]}"
  sleep 0.5
  screenshot "e2e-fit-$screen-sheet-$file.png"
  buttons_fit "the sheet \"$name\"" ${sheet_only:+--sheet "$name"}
  if [ -n "${5:-}" ]; then
    press "$5"
  else
    a11y activate "$window"
    keys Escape
  fi
  wait_gone "$name" "${role[@]}"
}
# The tab $1's button $3 opens the sheet named $4 (of the role $5), which fits (sheet_fits $2).
settings_sheet() {
  settings_tab "$1"
  wait_for_settings_tab "$1"
  press "$3" --hidden ${6:+--nth "$6"}
  sheet_fits "$2" Settings "$4" "${5:-}"
}
# What tesseract reads of the inside of the object of the role $1 named $2 (its frame and $3
# more pixels at its right left out), enlarged and at full contrast, as a dimmed one is; as one
# line, or with $4 "block" as lines of text.
read_inside() {
  local layout=7
  [ "${4:-}" = block ] && layout=6
  local x y width height
  read -r x y width height _ < <(a11y extents --role "$1" | grep $'\t'"$2"'$' | sed -n 1p | tr '\t' ' ')
  [ -n "${height:-}" ] || fail "the $1 \"$2\" is not shown"
  ffmpeg -loglevel error -y -f x11grab -video_size "${width}x$height" -i "$DISPLAY+$x,$y" -frames:v 1 \
    -vf "crop=iw-8-$3:ih-6:4:3,scale=iw*6:ih*6,format=gray,normalize" "$XDG_RUNTIME_DIR/inside.png" ||
    fail "no picture of \"$2\""
  # One thread: tesseract's OpenMP threads spin while they wait for each other, which on a busy
  # machine made one line take minutes instead of a fraction of a second.
  OMP_THREAD_LIMIT=1 tesseract "$XDG_RUNTIME_DIR/inside.png" - --psm "$layout" 2>/dev/null
}
# The meeting's action $1 shows its title, as a person reads it off the screen.
shows_title() {
  local read
  read="$(read_inside "push button" "$1" 0)"
  grep -q -w -F "$1" <<<"$read" || fail "the action \"$1\" shows no title \"$1\" (it reads \"$read\")"
}
# The object of the role $1 named $2 shows its whole text $3 ($4 pixels at its right, as a
# menu's arrow, left out; $5 as read_inside's): the text's last word, its letters and digits,
# is read, where a cut or elided end shows as missing.
shows_whole() {
  local read end
  read="$(read_inside "$1" "$2" "$4" "${5:-}")"
  plain() { tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]'; }
  end="$(awk '{ print $NF }' <<<"$3" | plain)"
  [[ "$(plain <<<"$read")" == *"$end"* ]] ||
    fail "the $1 \"$2\" does not show its whole text \"$3\" (it reads \"$read\")"
}
# The button named $1 shows a symbol alone: it is about as wide as it is high, not as a titled one.
square_button() {
  local width height
  read -r _ _ width height _ < <(a11y extents | grep $'\t'"$1"'$' | sed -n 1p | tr '\t' ' ')
  [ -n "${height:-}" ] || fail "the button \"$1\" is not shown"
  [ "$width" -le $((height + 4)) ] || fail "the symbol button \"$1\" is ${width}x$height, not square"
}
restored() { ! maximized "$1"; }
settings_window() { xdotool search --onlyvisible --pid "$app" --name "^Settings$" 2>/dev/null | sed -n 1p; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
window="$(main_window)"
wait_until "framed the main window" xprop -id "$window" _NET_FRAME_EXTENTS
press "Recording setup…"
sheet_fits recording-setup Nolt "Recording setup" dialog
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
window="$(main_window)"
wait_until "framed the main window" xprop -id "$window" _NET_FRAME_EXTENTS
sleep 1
framed_inside "$window" "the main window"
screenshot "e2e-fit-$screen-main.png"
buttons_fit "the main window"
shows_title "Add"
shows_title "Ask"
shows_whole "combo box" "Transcription language" "Settings: Auto (your computer's language)" 24
square_button "Hide transcript"
square_button "More"

for sheet in "recovery Recording recovery" "follow-ups Reviewed follow-ups" "ask Ask your meetings"; do
  press "${sheet#* }" --role "push button"
  sheet_fits "${sheet%% *}" Nolt "${sheet#* }" dialog
done
press "File"
press "Import Granola CSV…" --role "menu item"
sheet_fits granola Nolt "Import Granola notes"
press "Edit" --role "menu bar"
press "Project History…" --role "menu item"
sheet_fits project-history Nolt "Project history" dialog


ask_maximized add "$window"
wait_until "was maximised" maximized "$window"
sleep 1
framed_inside "$window" "the maximised main window"
screenshot "e2e-fit-$screen-main-maximised.png"
buttons_fit "the maximised main window"
shows_title "Add"
shows_title "Ask"

# A meeting with content, the demo meeting's notes, transcript passages and speakers, in the
# window maximised and then restored: what runs past its view scrolls there.
open_demo_meeting
wait_for_names "Review and share"
for state in maximised normal; do
  if [ "$state" = normal ]; then
    ask_maximized remove "$window"
    wait_until "was restored" restored "$window"
  fi
  sleep 1
  framed_inside "$window" "the $state main window showing the demo meeting"
  screenshot "e2e-fit-$screen-demo-$state.png"
  buttons_fit "the $state main window showing the demo meeting"
done

# The demo meeting's sheets: its review, comparison, questions, follow-up draft, story chapters
# and term note; each sheet alone, the meeting behind them is not what they open.
sheet_only=1
press "Edit" --role "menu bar"
press "Review Selected Meeting…" --role "menu item"
sheet_fits statement-review Nolt "1 of 3" "" Done
for sheet in "comparison Compare models Compare writing models" "follow-up-draft Draft follow-up… Follow-up draft"; do
  read -r file first second third <<<"$sheet"
  press "More"
  press "$first $second" --role "menu item"
  sheet_fits "$file" Nolt "$third" "" Done
done
press "Ask" --role "push button"
sheet_fits questions Nolt "Ask this meeting" "" Done
press "Add"
press "Story chapters…" --role "menu item"
sheet_fits story-chapters Nolt "Make a chapter" "" Done
press "My notes"
press "Add term note"
sheet_fits term-note Nolt "Add a meeting term note" "" Cancel
# A photo attached through the app's file panel, then its details.
photo="$HOME/Pictures/porch.jpg"
mkdir -p "$HOME/Pictures"
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=green:s=640x480 -frames:v 1 "$photo" || fail "ffmpeg made no photo"
press "Add"
press "Attach file…" --role "menu item"
wait_for_names "Attach" "Cancel"
screenshot "e2e-fit-$screen-sheet-file-panel.png"
buttons_fit "the file panel" --sheet "Attach"
attach_message="Choose local meeting materials. Nolt copies them into this meeting and does not send them to an AI provider."
shows_whole label "$attach_message" "$attach_message" 0 block
pick_in_file_panel "Nolt" "$photo" "Attach"
wait_gone "Attach"
wait_for_names "porch.jpg"
sleep 0.5
screenshot "e2e-fit-$screen-demo-materials.png"
buttons_fit "the main window showing the demo meeting's materials"
# The material's row, brought into sight by the focus as Tab does.
a11y focus "porch.jpg" --role "push button"
sleep 0.5
screenshot "e2e-fit-$screen-demo-material-row.png"
buttons_fit "the main window showing the demo meeting's material"
press "Details"
sheet_fits attachment-details Nolt "Link to an audio moment" "" Cancel
sheet_only=""
# Back on the new meeting, which the Settings window's sheets are checked over.
press "$(a11y names | grep '^⁨Untitled meeting⁩, ' | sed -n 1p)"
wait_for_names "Start recording"

open_settings_tab "Setup"
settings="$(settings_window)"
[ -n "$settings" ] || fail "no Settings window is shown"
framed_inside "$settings" "the Settings window"
number=0
for tab in "Setup" "Recording" "Templates" "AI & cost" "Calendar" "Devices" "Privacy" "Storage" "Assistant" "Help"; do
  settings_tab "$tab"
  wait_for_settings_tab "$tab"
  wait_for_names "Save settings"
  sleep 0.5
  number=$((number + 1))
  screenshot "e2e-fit-$screen-settings-$number.png"
  # Only the Settings window's own buttons: the main window lies behind it.
  buttons_fit "the Settings tab $tab" --within "Settings"
  read -r x y width height _ < <(a11y extents --within "Settings" | grep $'\tSave settings$' | sed -n 1p | tr '\t' ' ')
  [ -n "${height:-}" ] || fail "\"Save settings\" is not on the screen on the tab $tab"
done

# The sheets the tabs open.
# The Recording tab holds a button of the same name too: the Setup tab's is the first.
settings_sheet "Setup" recording-check "Review devices and test audio" "Set up recording" dialog 1
settings_sheet "Templates" templates "Browse starter templates…" "Find a starting point"
settings_sheet "AI & cost" ollama "Set up Ollama and download a model" "Set up local AI"
settings_sheet "Storage" storage "Manage storage…" "Storage" dialog
settings_sheet "Assistant" assistant "Set up your AI assistant…" "Use Nolt with your AI assistant"
# The API key panel's question before the provider transcribes, once the key is checked.
settings_tab "AI & cost"
wait_for_settings_tab "AI & cost"
press "Use an API key"
press "OpenAI" --within "Provider"
a11y activate "Settings"
type_into "OpenAI API key" "sk-e2e-test-key"
press "Check key"
wait_for_names "Key works. 2 models available."
press "Transcribe with OpenAI…"
sheet_fits api-key-upload Settings "Upload meeting audio to OpenAI?" "" "Keep audio on this computer"
# The backup's progress sheet, which stays over the Settings window once the backup is done.
settings_tab "Storage"
wait_for_settings_tab "Storage"
back_up_library_into "$XDG_RUNTIME_DIR/Library backup"
sheet_fits backup Settings "Backup complete" "" Done

# The keyboard in the Settings window: Ctrl+Q, a real key event through the X server.
a11y activate "Settings"
xdotool key --clearmodifiers ctrl+q
status=0
for _ in $(seq $((window_wait * 10))); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Ctrl+Q in the Settings window did not end the app"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the app ended with $status after Ctrl+Q"
grep -q '"event":"quit"' "$log" || fail "no quit in the log after Ctrl+Q"
echo "app-window-fit: every window and button inside the $screen screen; screenshots in $artifacts/e2e-fit-$screen-*.png"
