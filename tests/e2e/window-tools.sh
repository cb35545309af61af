# What the end-to-end scripts that look at the running app's window share; sourced inside the
# private desktop session, with $log, $app and fail() set by the script. The window is read and
# worked through its accessibility tree with a11y.py, as a screen reader or keyboard user does.
#
#   wait_for_log PATTERN [COUNT]  waits until the app's log has COUNT (1) lines matching PATTERN
#   wait_until WHAT COMMAND...    waits until COMMAND succeeds; a failure says it never did WHAT
#   wait_for_names NAME...        waits until the window shows an object named each NAME exactly
#   wait_for_name_starting TEXT   waits until the window shows a name starting with TEXT
#   wait_gone NAME                waits until the window shows no object named NAME
#   press NAME [OPTION...]        performs the control's press or toggle action (a11y.py press)
#   type_into NAME TEXT           replaces the text of the field NAME with TEXT
#   keys KEY...                   presses keys into what has the focus ("Tab", "space", "ctrl+n")
#   wait_for_focus NAME           waits until the object named NAME has the keyboard focus
#   tab_to NAME [KEY]             presses Tab (or KEY, such as shift+Tab) until NAME has the
#                                 keyboard focus, at most 40 times
#   a11y COMMAND [ARGUMENT...]    any other command of a11y.py, failing the script when it fails
#   a11y_ask WAIT COMMAND [ARG...] the same, waiting WAIT seconds, with its status instead
#   read_names [--hidden]         prints the shown names into $XDG_RUNTIME_DIR/accessible-names.txt
#   main_window                   the X window of the app's main window, once it is mapped
#   frame_of WINDOW               "X Y WIDTH HEIGHT" of the X window WINDOW
#   maximized WINDOW              whether the window manager shows WINDOW maximised
#   ask_maximized add|remove WINDOW
#                                 asks the window manager to maximise or restore WINDOW, as a
#                                 panel's window menu does
#   buttons_fit WHAT [OPTION...]  fails unless every shown button (of what --within names) lies
#                                 inside the screen (NOLT_E2E_SCREEN), none overlaps another of
#                                 its window or sheet, and no text is cut off by the window or
#                                 sheet that holds it (a11y.py fit); WHAT names the view
#   screenshot FILE               writes the screen (NOLT_E2E_SCREEN's size) to $artifacts/FILE
#   import_into_new_meeting FILE  File → "New Meeting", then "Add" → "Import audio…" with FILE
#                                 typed into the app's file panel; waits until the panel closes
#   open_demo_meeting             File → "Open Demo Meeting" (which installs the demo the first time)
#   import_recordings FILE        File → "Import Recordings…" with FILE typed into the app's own
#                                 file panel; waits until the panel closes
#   open_import_panel             File → "Import Recordings…"; waits for its panel, which takes
#                                 files and folders ($import_panel_message, button "Import")
#   arrival_row PREFIX MARK TITLE waits for the library row starting PREFIX of a recording that
#                                 arrived on its own, fails unless the row ends in ", MARK" and the
#                                 meeting titled TITLE is still the one open, and sets $arrival to
#                                 the row's name
#   panel_open_folder WINDOW FOLDER
#                                 in the app's file panel shown over the window titled WINDOW,
#                                 goes to FOLDER as a person does: "Parent Folder" until the folder
#                                 shown holds it (within the home; a folder outside it is typed
#                                 into "Location"), then into each folder below, clicked and opened
#                                 with Return
#   click NAME [OPTION...]        clicks the pointer at the middle of the control's extent on the
#                                 screen, as read from the accessibility tree (a11y.py click)
#   double_click NAME [OPTION...] the same twice in a row
#   panel_click_to_folder WINDOW FOLDER
#                                 panel_open_folder by the pointer: "Parent Folder" clicked until
#                                 the folder shown holds FOLDER, then each folder below
#                                 double-clicked
#   save_in_file_panel WINDOW FOLDER NAME
#                                 goes to FOLDER, types NAME into "File name" and presses Return
#   pick_in_file_panel WINDOW PATH BUTTON
#                                 goes to PATH's folder, clicks PATH's entry there (a file, or a
#                                 folder to choose) and presses the panel's BUTTON
#   play_each_passage COUNT [FILE]
#                                 presses the "Play" of each of the COUNT passages the shown
#                                 meeting's transcript lists, in turn, as a screen reader user
#                                 goes down them: each must play (its row says "Pause" while it
#                                 plays or it plays to its end, and the "Passage position" moves
#                                 past its start) with no playback error, and "Close playback"
#                                 then stops it; FILE is a screenshot of the first while it plays
#   settings_tab TITLE            presses the shown Settings window's tab titled TITLE
#   open_settings_tab TITLE       Edit → "Settings…", which opens on "Setup", then the tab TITLE
#   wait_for_settings_tab TITLE   waits until the Settings window shows its tab titled TITLE chosen
#   close_settings                closes the Settings window with Escape
#   back_up_library_into FOLDER   the Storage tab's "Back Up Library…": in its panel, which shows
#                                 over the Settings window with its sentence, goes to FOLDER's
#                                 parent, names FOLDER and presses "Back Up"; waits for the end
#   process_spoken_standup        imports a spoken sentence about the standup into a new meeting
#                                 and chooses "Process audio"; waits for the notes' "Summary"
#   start_window_manager          starts openbox, which places, focuses and maximises windows as a
#                                 person's desktop does ($manager; it ends with the road)
#   start_app                     starts $nolt with its accessibility on (its output in
#                                 $XDG_RUNTIME_DIR/nolt.out) and waits for its first frame
#   stop_app                      sends nolt SIGTERM and fails unless it ends with 0
#   start_keyring                 starts gnome-keyring's Secret Service with an unlocked login
#                                 keyring ($keyring is its process, for the script's trap)
#   wait_for_port FILE WHAT       waits until a loopback server started in the background has
#                                 written its port into FILE and sets $port to it; fails naming
#                                 WHAT when it never does
#   start_recorder [COMMAND...]   starts the recorder $peer_program (tests/recorder-peer) with its
#                                 own HOME, through COMMAND when given ("$NETWORK_PAIR/in b")
#   ask_recorder LINE             sends the recorder one command and sets $reply to its answer
#   send_recorder_capture ID      has the recorder send capture ID and waits until it is sent
#   quit_recorder                 ends the recorder and fails unless it ended well
#   pairing_link_from_screen FILE screenshots FILE while "Pairing QR code" shows and sets $link
#                                 to the pairing link zbarimg reads off it, as a phone scans it
#   pair_recorder_across_network PREFIX
#                                 pairs the recorder of side b through Settings → "Devices"
#                                 (screenshots PREFIX-pairing.png and PREFIX-paired.png); sets
#                                 $pair_id and $link
#   handoff_keys                  prints how many pair keys the private keyring holds
#   seconds_since START           prints the seconds since START (a `date +%s.%N` value), to the
#                                 hundredth
#   constant_of HEADER NAME       prints the whole number of `constexpr ... NAME = <number>;` in
#                                 src/HEADER, so a road reads a number a text states where the
#                                 code keeps it
#   $check_button                 the audio check's start button, which names the check's length
#                                 (AudioCheck::checkSeconds): "Start 8-second check"
#
# Each wait waits up to $window_wait seconds (60 unless set: the first frame can take a while under
# the sanitizers) and fails at once when nolt ends first; a failure says what was expected and
# which names the window showed.
window_wait="${window_wait:-60}"
a11y_driver="$(dirname "${BASH_SOURCE[0]}")/a11y.py"
constant_of() {
  local value
  value="$(sed -n "s/^ *\(static \|inline \)*constexpr [a-z0-9_:]* $2 = \([0-9']*\);.*$/\2/p" \
    "$(dirname "${BASH_SOURCE[0]}")/../../src/$1" | tr -d "'")"
  [ -n "$value" ] || fail "$1 states no $2"
  printf '%s\n' "$value"
}
check_button="Start $(constant_of app/pipeline/AudioCheck.h checkSeconds)-second check"

wait_for_log() {
  for _ in $(seq $((window_wait * 10))); do
    if [ -f "$log" ] && [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ]; then return 0; fi
    kill -0 "$app" 2>/dev/null || fail "nolt ended before the log showed $1"
    sleep 0.1
  done
  fail "the log never showed $1"
}

wait_until() {
  local what="$1"
  shift
  for _ in $(seq $((window_wait * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$app" 2>/dev/null || fail "nolt ended before it $what"
    sleep 0.1
  done
  fail "nolt never $what"
}

# One a11y.py serves the script's commands (a11y.py serve), started by start_app or the first
# command: a command costs a look at the tree, not a Python start and a bus connection.
a11y_folder=""
a11y_server=""
start_a11y_driver() {
  a11y_folder="$(mktemp -d "$XDG_RUNTIME_DIR/a11y.XXXXXX")"
  mkfifo "$a11y_folder/requests" "$a11y_folder/replies"
  # Its output is the script's errors: a command substitution that starts it must not wait for it.
  "$a11y_driver" serve "$a11y_folder" >&2 &
  a11y_server=$!
}

# a11y_ask WAIT COMMAND [ARGUMENT...]: the command's output, errors and status, waiting WAIT s.
# A driver that ends without answering is reported with how it ended; a look (a command that
# changes nothing) is then asked once more of a new driver.
a11y_ask() {
  local status part replies ended asked=0
  while :; do
    [ -n "$a11y_server" ] && kill -0 "$a11y_server" 2>/dev/null || start_a11y_driver
    exec {replies}<>"$a11y_folder/replies"
    printf '%s\0' "$(($# + 1))" "${app:-}" "$@" >"$a11y_folder/requests"
    # A read that times out keeps what it had read of the line: a reply that arrives as the
    # second ends comes in two parts.
    status=""
    while :; do
      if IFS= read -r -t 1 part <&"$replies"; then
        status+="$part"
        break
      fi
      status+="$part"
      kill -0 "$a11y_server" 2>/dev/null || { status=""; break; }
    done
    exec {replies}<&-
    [ -z "$status" ] || break
    kill -0 "$a11y_server" 2>/dev/null && fail "a11y.py answered $2 with an empty line"
    ended=0
    wait "$a11y_server" 2>/dev/null || ended=$?
    cat "$a11y_folder/errors" >&2 2>/dev/null || true
    echo "a11y.py ended with status $ended without answering $2" >&2
    case "$2" in names | wait | wait-prefix | wait-next | gone | actions | text | focused | extents) ;; *) asked=1 ;; esac
    [ $((asked++)) -eq 0 ] || fail "a11y.py ended without answering $2"
    a11y_server=""
  done
  cat "$a11y_folder/output"
  cat "$a11y_folder/errors" >&2
  return "$status"
}

a11y() {
  local command="$1"
  shift
  a11y_ask "$window_wait" "$command" "$@" || fail "a11y $command $* failed"
}

read_names() { a11y names "$@" >"$XDG_RUNTIME_DIR/accessible-names.txt"; }
wait_for_names() { a11y wait "$@"; }
wait_for_name_starting() { a11y wait-prefix "$1"; }
wait_gone() { a11y gone "$@"; }
press() { a11y press "$@"; }
type_into() { a11y type "$@"; }
keys() { a11y key "$@"; }

wait_for_focus() {
  local focused=""
  for _ in $(seq $((window_wait * 4))); do
    focused="$(a11y_ask 1 focused 2>/dev/null)" || focused=""
    [ "$focused" = "$1" ] && return 0
    kill -0 "$app" 2>/dev/null || fail "nolt ended before \"$1\" had the keyboard focus"
    sleep 0.25
  done
  fail "\"$1\" never had the keyboard focus (\"${focused:-nothing}\" had it)"
}

tab_to() {
  local focused before
  focused="$(a11y_ask 1 focused 2>/dev/null)" || focused=""
  for _ in $(seq 40); do
    [ "$focused" = "$1" ] && return 0
    keys "${2:-Tab}"
    # The key was taken once the focus has left where it was; one that stays (the only control,
    # or the next of the same name) is taken as it is after a few looks.
    before="$focused"
    for _ in 1 2 3 4 5; do
      focused="$(a11y_ask 1 focused 2>/dev/null)" || focused=""
      [ "$focused" = "$before" ] || break
    done
  done
  wait_for_focus "$1"
}

# The app's main window, once it is mapped.
main_window() {
  local found=""
  for _ in $(seq $((window_wait * 10))); do
    found="$(xdotool search --onlyvisible --pid "$app" --name "^Nolt$" 2>/dev/null | sed -n 1p || true)"
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  fail "no window of nolt is shown"
}
# "X Y WIDTH HEIGHT" of the window $1.
frame_of() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
has_frame() { [ "$(frame_of "$1")" = "$2" ]; }
maximized() { xprop -id "$1" _NET_WM_STATE | grep _NET_WM_STATE_MAXIMIZED_HORZ >/dev/null; }
# Asks the window manager to maximise ("add") or restore ("remove") the window $2, as a panel's
# window menu does: an EWMH _NET_WM_STATE message to the root window.
ask_maximized() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
atom = lambda name: x.XInternAtom(display, name.encode(), 0)
message = Message(type=33, send_event=1, display=display, window=int(sys.argv[2]),
                  message_type=atom("_NET_WM_STATE"), format=32)
message.data[0] = 1 if sys.argv[1] == "add" else 0
message.data[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT")
message.data[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ")
message.data[3] = 1
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
# SubstructureRedirectMask | SubstructureNotifyMask
x.XSendEvent(display, x.XDefaultRootWindow(display), 0, (1 << 20) | (1 << 19), ctypes.byref(message))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}
buttons_fit() {
  local what="$1"
  shift
  a11y_ask "$window_wait" fit "${NOLT_E2E_SCREEN:-1280x800}" "$@" || fail "$what does not fit the screen"
}

screenshot() {
  ffmpeg -loglevel error -y -f x11grab -video_size "${NOLT_E2E_SCREEN:-1280x800}" -i "$DISPLAY" -frames:v 1 "$artifacts/$1" ||
    fail "no screenshot $1"
}

import_into_new_meeting() {
  choose_import_into_new_meeting "$1"
  wait_gone "Open"
}

# The same up to the file's choice, for a caller that does not wait for the panel to go.
choose_import_into_new_meeting() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "Start recording"
  choose_import_into_meeting "$1"
}

# The file $1 chosen from the "Add" menu of the meeting shown.
choose_import_into_meeting() {
  press "Add"
  press "Import audio…" --role "menu item"
  wait_for_names "Add a recording" "Open" "Cancel"
  a11y activate
  keys ctrl+l
  a11y write "$1"
  keys Return
}

open_demo_meeting() {
  press "File"
  press "Open Demo Meeting" --role "menu item"
}

# What the panel of "Import Recordings…" says it takes; it shows as the panel's title.
import_panel_message="Choose recordings, Zoom recording folders, or folders of exports. Each recording becomes a meeting."

import_recordings() {
  choose_recordings "$1"
  wait_gone "$import_panel_message"
}

arrival_row() {
  wait_for_name_starting "$1"
  arrival="$(a11y names | grep "^$1" | sed -n 1p)"
  [[ "$arrival" == *", $2" ]] || fail "the list does not say the recording came: \"$arrival\""
  [ "$(a11y text "Meeting title")" = "$3" ] ||
    fail "the arrival took the view: \"$(a11y text "Meeting title")\" is open, not $3"
}

# The same up to the choice, for a caller that does not wait for the panel to go.
choose_recordings() {
  open_import_panel
  a11y activate
  keys ctrl+l
  a11y write "$1"
  keys Return
}

open_import_panel() {
  press "File"
  press "Import Recordings…" --role "menu item"
  wait_for_names "$import_panel_message" "Import" "Cancel"
}

# Waits until the file panel over the window $1 shows the folder $2.
panel_waits_for() {
  for _ in $(seq $((window_wait * 2))); do
    [ "$(a11y_ask 1 text "Location" --within "$1" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.5
  done
  fail "the file panel never showed $2"
}

panel_open_folder() {
  local window="$1" folder="$2" shown rest part
  a11y activate "$window"
  shown="$(a11y text "Location" --within "$window")"
  while [ "$shown" != "$folder" ] && [[ "$folder" != "${shown%/}/"* ]] && [[ "$shown" == "$HOME"/* ]]; do
    press "Parent Folder" --within "$window"
    shown="$(dirname "$shown")"
    panel_waits_for "$window" "$shown"
  done
  if [ "$shown" != "$folder" ] && [[ "$folder" != "${shown%/}/"* ]]; then
    a11y type "Location" "$folder" --within "$window"
    keys Return
    shown="$folder"
    panel_waits_for "$window" "$shown"
  fi
  rest="${folder#"$shown"}"
  IFS=/ read -ra parts <<<"${rest#/}"
  for part in "${parts[@]}"; do
    [ -n "$part" ] || continue
    a11y click "$part" --within "$window"
    keys Return
    shown="${shown%/}/$part"
    panel_waits_for "$window" "$shown"
  done
}

click() { a11y click "$@"; }
double_click() { a11y double-click "$@"; }

panel_click_to_folder() {
  local window="$1" folder="$2" shown rest part
  shown="$(a11y text "Location" --within "$window")"
  while [ "$shown" != "$folder" ] && [[ "$folder" != "${shown%/}/"* ]]; do
    click "Parent Folder" --within "$window"
    shown="$(dirname "$shown")"
    panel_waits_for "$window" "$shown"
  done
  rest="${folder#"$shown"}"
  IFS=/ read -ra parts <<<"${rest#/}"
  for part in "${parts[@]}"; do
    [ -n "$part" ] || continue
    double_click "$part" --within "$window"
    shown="${shown%/}/$part"
    panel_waits_for "$window" "$shown"
  done
}

save_in_file_panel() {
  panel_open_folder "$1" "$2"
  a11y type "File name" "$3" --within "$1"
  keys Return
}

pick_in_file_panel() {
  panel_open_folder "$1" "$(dirname "$2")"
  a11y click "$(basename "$2")" --within "$1"
  press "$3" --within "$1"
}

# Takes the folder $1 in the file panel that the Settings window opened, with the panel's button
# $2, as a person picks a folder: gone to in the panel and clicked.
choose_folder_in_settings() { pick_in_file_panel "Settings" "$1" "$2"; }

back_up_library_into() {
  press "Back Up Library…"
  a11y wait "Back Up Library" "Back Up" "Cancel" --within "Settings"
  wait_for_name_starting "Nolt copies every meeting, recording and attachment, plus your settings, into a new folder. "
  panel_open_folder "Settings" "$(dirname "$1")"
  type_into "File name" "$(basename "$1")" --within "Settings"
  press "Back Up" --within "Settings"
  wait_for_log '"event":"backup.finished"'
}

# The line after the Nth line $2 of the names $3 (a11y names --roles), or nothing.
line_after_nth() {
  awk -v n="$1" -v line="$2" 'found { print; exit } $0 == line && ++seen == n { found = 1 }' <<<"$3"
}

# Whether the names $2 show the "Pause" of the passage whose text is $1 right before it.
passage_row_pauses() {
  grep -x -A1 $'Pause\tpush button' <<<"$2" | grep -x -F "$1"$'\tlabel' >/dev/null
}

# Whether the "Passage position" shown, "current lowest highest", is past the passage's start.
passage_moved() {
  local position
  position="$(a11y_ask 1 value "Passage position" 2>/dev/null)" || return 1
  awk -v position="$position" 'BEGIN { split(position, v, " "); exit !(v[1] > v[2]) }'
}

# Whether the playback bar shows the passage played to its end.
passage_played_through() {
  local position
  position="$(a11y_ask 1 value "Passage position" 2>/dev/null)" || return 1
  awk -v position="$position" 'BEGIN { split(position, v, " "); exit !(v[3] > v[2] && v[1] >= v[3]) }'
}

play_each_passage() {
  local count="$1" file="${2:-}" shown listed passage text now error paused played until
  # The transcript's rows can still be replaced as the view settles: read them until they list
  # the passages, as a person looks again at a list being filled.
  until=$((SECONDS + window_wait))
  while :; do
    shown="$(a11y_ask 1 names --roles 2>/dev/null)" || shown=""
    listed="$(grep -c -x $'Play\tpush button' <<<"$shown" || true)"
    [ "$listed" -ne "$count" ] && [ "$SECONDS" -lt "$until" ] || break
    sleep 0.3
  done
  [ "$listed" -eq "$count" ] || fail "the transcript lists $listed passages to play, not $count"
  for passage in $(seq "$count"); do
    text="$(line_after_nth "$passage" $'Play\tpush button' "$shown")"
    text="${text%$'\tlabel'}"
    press "Play" --role "push button" --nth "$passage"
    paused=""
    played=""
    until=$((SECONDS + window_wait))
    while [ "$SECONDS" -lt "$until" ]; do
      now="$(a11y_ask 1 names --roles 2>/dev/null)" || now=""
      # The player's sentence of what went wrong is an alert in its bar.
      error="$(grep -m1 $'\talert message$' <<<"$now" | cut -f1 || true)"
      [ -z "$error" ] || fail "passage $passage of $count, \"$text\", did not play: $error"
      if [ -z "$paused" ] && passage_row_pauses "$text" "$now"; then
        paused=1
        [ -z "$file" ] || { screenshot "$file"; file=""; }
      fi
      # A short passage may end between two looks: then its position stands at its end.
      if { [ -n "$paused" ] && passage_moved; } || passage_played_through; then
        played=1
        break
      fi
      kill -0 "$app" 2>/dev/null || fail "nolt ended while passage $passage of $count played"
      sleep 0.2
    done
    [ -n "$played" ] || fail "passage $passage of $count, \"$text\", never played; the app showed:
$now"
    press "Close playback"
    wait_gone "Passage position"
  done
}

settings_tab() {
  press "$1" --within "Settings sections"
}

wait_for_settings_tab() {
  a11y checked "$1" --within "Settings sections"
}

close_settings() {
  a11y activate "Settings"
  keys Escape
  wait_gone "Settings sections"
}

open_settings_tab() {
  press "Edit" --role "menu bar"
  press "Settings…" --role "menu item"
  # The window opens on its first tab: only then is another chosen.
  wait_for_settings_tab "Setup"
  settings_tab "$1"
}

# Settings, "AI & cost": the running local Ollama service's model writes meeting notes, saved;
# the Settings window is closed again. (A demo meeting has an "Edit" button of its own: the
# menu is the menu bar's.)
use_ollama_for_notes() {
  press "Edit" --role "menu bar"
  press "Settings…" --role "menu item"
  wait_for_settings_tab "Setup"
  settings_tab "AI & cost"
  a11y wait "Ollama (advanced)" "Set up Ollama and download a model" --hidden
  press "Set up Ollama and download a model" --hidden
  wait_for_names "Running locally · version 0.12.3"
  press "Use for meeting notes"
  press "Done"
  wait_gone "Set up local AI"
  press "Save settings"
  wait_for_names "Saved"
  a11y activate "Settings"
  keys Escape
  wait_gone "Save settings"
}

process_spoken_standup() {
  local voice="$XDG_RUNTIME_DIR/standup.wav"
  espeak-ng -v en-us -w "$voice" "the standup moves to half past nine on monday" || fail "espeak-ng failed"
  import_into_new_meeting "$voice"
  wait_for_names "Saved recordings (1)"
  press "Process audio"
  wait_for_names "Summary"
}

start_keyring() {
  printf 'nolt-test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets 2>/dev/null &
  keyring=$!
  gdbus wait --session --timeout 30 org.freedesktop.secrets || fail "no Secret Service"
}

wait_for_port() {
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
  port="$(cat "$1" 2>/dev/null)"
  [ -n "$port" ] || fail "the loopback $2 did not start"
}

start_recorder() {
  local peer_home="$XDG_RUNTIME_DIR/recorder"
  mkdir -p "$peer_home"
  # The recorder answers one line per command.
  coproc PEER { HOME="$peer_home" "$@" "$peer_program" 2>"$XDG_RUNTIME_DIR/recorder.err"; }
}

ask_recorder() {
  echo "$1" >&"${PEER[1]}"
  IFS= read -r -t 120 reply <&"${PEER[0]}" || fail "the recorder did not answer \"$1\""
}

send_recorder_capture() {
  echo "send $1" >&"${PEER[1]}"
  while IFS= read -r -t 120 reply <&"${PEER[0]}"; do
    case "$reply" in "saved "*) ;; "sent $1 "*) return 0 ;; *) fail "the recorder could not send: $reply" ;; esac
  done
  fail "the recorder's send did not end"
}

# "quit" ends the recorder without an answer.
quit_recorder() {
  echo quit >&"${PEER[1]}"
  wait "$PEER_PID" || fail "the recorder ended with a failure"
}

pairing_link_from_screen() {
  screenshot "$1"
  link="$(zbarimg --raw -q "$artifacts/$1")" || fail "zbarimg read no code off the screenshot"
  case "$link" in "nolt-recorder://pair?mac="*) ;; *) fail "the code read \"$link\"" ;; esac
}

# Settings → "Devices": local handoff switched on, "Pair a recorder", the link read off a
# screenshot PREFIX-pairing.png, the recorder (in side b of the network pair) finding the
# computer over DNS-SD and pairing with it, "Words match — pair"; PREFIX-paired.png shows the
# paired recorder, whose pair key is then the one item in the private keyring.
pair_recorder_across_network() {
  local words code
  open_settings_tab "Devices"
  wait_for_names "Receive recordings on the local network" "No recorders paired yet."
  press "Receive recordings on the local network"
  wait_for_names "Pair a recorder to receive recordings"
  press "Pair a recorder"
  wait_for_names "Pairing QR code" "Ready for local handoff"
  wait_for_name_starting "Pairing code "
  read_names
  code="$(sed -n 's/^Pairing code //p' "$XDG_RUNTIME_DIR/accessible-names.txt" | sed -n 1p)"
  [[ "$code" =~ ^[0-9]{6}$ ]] || fail "the window shows the pairing code \"$code\""
  pairing_link_from_screen "$1-pairing.png"
  case "$link&" in *"&code=$code&"*) ;; *) fail "the link $link does not carry the shown code $code" ;; esac
  pair_id="$(sed -n 's/.*[?&]pair=\([^&]*\).*/\1/p' <<<"$link")"

  # Side b knows nothing of side a but what DNS-SD tells it.
  ask_recorder "browse $pair_id"
  case "$reply" in "found 169.254.31.1 "*) ;; *) fail "the recorder did not find the computer on side a: $reply" ;; esac
  ask_recorder "pair $link"
  case "$reply" in "words "*) words="${reply#words }" ;; *) fail "the recorder could not pair: $reply" ;; esac
  wait_for_names "Confirm the same words on both devices" "Test recorder" "$words"
  press "Words match — pair"
  ask_recorder "confirm"
  case "$reply" in "paired $pair_id") ;; *) fail "the recorder was not paired: $reply" ;; esac
  wait_for_names "Unpair ⁨Test recorder⁩"
  wait_gone "Confirm the same words on both devices"
  screenshot "$1-paired.png"
  [ "$(handoff_keys)" -eq 1 ] || fail "the keyring holds $(handoff_keys) pair keys, not one"
}

handoff_keys() { secret-tool search --all service app.nolt.Nolt.handoff 2>/dev/null | grep -c '^\[/' || true; }

# awk, not bc: a minimal Debian has no bc.
seconds_since() { awk -v start="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", now - start }'; }

start_window_manager() {
  openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.out" 2>&1 &
  manager=$!
  trap 'kill "$manager" 2>/dev/null || true' EXIT
}

start_app() {
  [ -n "$a11y_server" ] || start_a11y_driver
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  wait_for_log '"event":"window.firstFrame"'
}

stop_app() {
  local status=0
  kill -TERM "$app"
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || { tail -50 "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM"; }
}
