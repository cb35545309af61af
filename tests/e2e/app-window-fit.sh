#!/usr/bin/env bash
# The app on a laptop's screen with the keyboard, under openbox on an X screen of the size given
# (NOLT_E2E_SCREEN: 1024x700, 1280x800), on a fresh home: past the welcome ("Skip for now") a new
# meeting shows in the main window, normal and then maximised through the window manager, with
# the sheets its home, toolbar and menus open; then the Settings window on each of its ten tabs, with
# the sheets its tabs open. Each time every button the accessibility tree shows lies inside the
# screen and none overlaps another of its window or sheet, no text is cut off by the sheet or
# window that holds it, the meeting's actions show their titles, and on every tab "Save
# settings" is on the screen. Ctrl+Q, typed while the Settings window has the keyboard, ends
# the app. Screenshots of each view go to the artifacts as e2e-fit-<size>-*.png.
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
# screenshot is $1; Escape closes it.
sheet_fits() {
  local file="$1" window="$2" name="$3" role=(${4:+--role "$4"})
  a11y wait "$name" "${role[@]}"
  sleep 0.5
  screenshot "e2e-fit-$screen-sheet-$file.png"
  buttons_fit "the sheet \"$name\""
  a11y activate "$window"
  keys Escape
  wait_gone "$name" "${role[@]}"
}
# The tab $1's button $3 opens the sheet named $4 (of the role $5), which fits (sheet_fits $2).
settings_sheet() {
  settings_tab "$1"
  wait_for_settings_tab "$1"
  press "$3" --hidden
  sheet_fits "$2" Settings "$4" "${5:-}"
}
# The meeting's action $1 shows its title, as a person reads it off the screen: tesseract reads
# the button's inside (its frame left out), enlarged and at full contrast, as a dimmed one is.
shows_title() {
  local x y width height read
  read -r x y width height _ < <(a11y extents | grep $'\t'"$1"'$' | sed -n 1p | tr '\t' ' ')
  [ -n "${height:-}" ] || fail "the action \"$1\" is not shown"
  ffmpeg -loglevel error -y -f x11grab -video_size "${width}x$height" -i "$DISPLAY+$x,$y" -frames:v 1 \
    -vf "crop=iw-8:ih-6:4:3,scale=iw*6:ih*6,format=gray,normalize" "$XDG_RUNTIME_DIR/title.png" ||
    fail "no picture of \"$1\""
  read="$(tesseract "$XDG_RUNTIME_DIR/title.png" - --psm 7 2>/dev/null)"
  grep -q -w -F "$1" <<<"$read" || fail "the action \"$1\" shows no title \"$1\" (it reads \"$read\")"
}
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
settings_sheet "Setup" recording-check "Review devices and test audio" "Set up recording" dialog
settings_sheet "Templates" templates "Browse starter templates…" "Find a starting point"
settings_sheet "AI & cost" ollama "Set up Ollama and download a model" "Set up local AI"
settings_sheet "Storage" storage "Manage storage…" "Storage" dialog
settings_sheet "Assistant" assistant "Set up your AI assistant…" "Use Nolt with your AI assistant"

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
