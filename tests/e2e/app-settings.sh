#!/usr/bin/env bash
# The Settings window as a new person uses it, on a fresh home with nothing written by the test
# before nolt starts, worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Edit → "Settings…" opens the window; a screenshot of
#     each of its tabs goes to the artifacts; each tab is chosen by its accessibility action, and
#     Right on a focused tab, Ctrl+Page Down and Ctrl+Shift+Tab move between them;
#   - "Templates" → "Browse starter templates…" → "Add template", then "Save settings" shows
#     "Saved";
#   - one line more than the Recording tab's "Names and terms, one per line" keeps is refused at
#     the save with "Use no more than <the most> vocabulary entries.";
#   - a recording imported with File → "Import Recordings…" is found by the desktop search
#     (gdbus on org.gnome.Shell.SearchProvider2); the Assistant tab's switch off removes it from
#     the search, on brings it back;
#   - the Storage tab shows "Private AI models" below its own rows, and its "Show in File
#     Manager" asks the file manager to show the models' folder;
#   - the Storage tab's "Back Up Library…" writes a backup into the folder typed into the app's panel,
#     which, like the alert that ends it, shows over the Settings window;
#   - the Help tab's "Compare speech engines" runs PocketSphinx on the build's sample and shows
#     its word error line; "Show Diagnostic Logs" asks the file manager (a python3-dbusmock
#     org.freedesktop.FileManager1) to show the log; "Open the demo meeting" opens the demo and
#     "Show the welcome and setup again" brings the welcome back;
#   - after a restart the added template is still in the Templates tab.
#   app-settings.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-settings.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-settings: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

# A file manager on the session bus that only notes what it was asked to show.
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/file_manager.py" \
  >"$XDG_RUNTIME_DIR/file-manager.out" 2>&1 &
file_manager=$!
trap 'kill "$file_manager" 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.freedesktop.FileManager1 || fail "no file manager on the session bus"

launch() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
}
# The menu opens the window on its first tab, whichever was shown before. (A demo meeting has
# an "Edit" button of its own: the menu is the menu bar's.)
open_settings() {
  press "Edit" --role "menu bar"
  press "Settings…" --role "menu item"
  wait_for_settings_tab "Setup"
}

# The meetings the desktop search finds for TERM, as gdbus prints them.
search_finds() {
  gdbus call --session --dest app.nolt.Nolt --object-path /app/nolt/Nolt/SearchProvider \
    --method org.gnome.Shell.SearchProvider2.GetInitialResultSet "['$1']"
}
wait_for_search() {
  for _ in $(seq 300); do
    case "$(search_finds "$1")" in
      "(@as [],)") [ "$2" = none ] && return 0 ;;
      *) [ "$2" = some ] && return 0 ;;
    esac
    sleep 0.1
  done
  fail "the desktop search for \"$1\" never found $2: $(search_finds "$1")"
}

launch
wait_for_log '"event":"window.firstFrame"'
press "Skip for now"
wait_for_names "Library"

# An imported recording becomes a meeting the desktop search finds.
voice="$XDG_RUNTIME_DIR/quarterly-roadmap.wav"
espeak-ng -v en-us -w "$voice" "the roadmap review moves to thursday" || fail "espeak-ng failed"
import_recordings "$voice"
wait_for_search roadmap some

open_settings
# Templates: a starter template added and saved.
settings_tab "Templates"
screenshot e2e-settings-templates.png
press "Browse starter templates…"
wait_for_names "Add template"
press "Add template"
wait_gone "Add template"
press "Save settings"
wait_for_names "Saved"

# Recording: 101 vocabulary lines are refused at the save.
settings_tab "Recording"
wait_for_names "Transcription engine"
# The vocabulary lies below the fold of the grown tab: found and typed into where it lies.
wait_for_names "Names and terms, one per line" --hidden
screenshot e2e-settings-recording.png
# Typed as a person does, one term a line: the first into the focused editor, then Return and
# the next (xdotool types a line break as a key Qt's editor ignores).
most_terms="$(constant_of app/settings/SettingsSave.h maximumVocabularyTerms)"
refused="Use no more than $most_terms vocabulary entries."
type_into "Names and terms, one per line" "T1" --hidden
for n in $(seq 2 $((most_terms + 1))); do
  xdotool key --clearmodifiers Return
  xdotool type --delay 10 -- "T$n"
done
# Qt reports the editor's line breaks as paragraph separators (U+2029).
[ "$(a11y text "Names and terms, one per line" --hidden | sed 's/\xe2\x80\xa9/\n/g' | grep -c '^T[0-9]')" -eq $((most_terms + 1)) ] ||
  fail "the vocabulary editor does not show $((most_terms + 1)) lines"
screenshot e2e-settings-vocabulary-typed.png
press "Save settings"
wait_for_names "Could not save settings" "$refused"
screenshot e2e-settings-vocabulary-refused.png
press "OK"
wait_gone "$refused"

settings_tab "AI & cost"
screenshot e2e-settings-ai.png
settings_tab "Privacy"
screenshot e2e-settings-privacy.png

# The keyboard moves between the tabs too: Right on the focused tab, Ctrl+Page Down and
# Ctrl+Shift+Tab anywhere in the window.
a11y activate "Settings"
a11y focus "Privacy" --within "Settings sections"
keys Right
wait_for_names "Back Up Library…"
wait_for_focus "Storage"
keys ctrl+Next
wait_for_names "Show meeting titles and summaries in desktop search"
wait_gone "Back Up Library…"
keys ctrl+shift+Tab
wait_for_names "Back Up Library…"

# Assistant: the desktop search switch acts at once.
settings_tab "Assistant"
wait_for_names "Show meeting titles and summaries in desktop search"
screenshot e2e-settings-assistant.png
press "Show meeting titles and summaries in desktop search"
wait_for_search roadmap none
press "Show meeting titles and summaries in desktop search"
wait_for_search roadmap some

# Storage: the downloaded note-writing models after the library's own rows (none yet), and the
# folder they are kept in shown in the file manager.
settings_tab "Storage"
wait_for_names "Back Up Library…"
screenshot e2e-settings-storage.png
wait_for_names "Private AI models" --hidden
xdotool mousemove 380 400 click --repeat 15 --delay 50 5
wait_for_names "Private AI models" "No note-writing models downloaded. Set up private AI in AI & cost to add one." \
  "Show in File Manager"
screenshot e2e-settings-storage-models.png
press "Show in File Manager"
for _ in $(seq 100); do
  calls="$(gdbus call --session --dest org.freedesktop.FileManager1 --object-path /org/freedesktop/FileManager1 \
    --method org.freedesktop.DBus.Mock.GetCalls)"
  case "$calls" in *ShowItems*Nolt/models*) break ;; esac
  sleep 0.1
done
case "$calls" in *ShowItems*Nolt/models*) ;; *) fail "the file manager was not asked to show the models: $calls" ;; esac
xdotool mousemove 380 400 click --repeat 15 --delay 50 4
backup="$XDG_RUNTIME_DIR/Nolt backup"
back_up_library_into "$backup"
[ -f "$backup/manifest.json" ] && [ -d "$backup/library" ] ||
  fail "no backup with its manifest in $backup: $(ls -R "$backup" 2>&1 | sed -n 1,20p)"
a11y wait "Show in Files" "Done" --within "Settings"
screenshot e2e-settings-backup-done.png
press "Done"
wait_gone "Show in Files"

# Help: PocketSphinx on the build's synthetic sample.
open_settings
settings_tab "Help"
wait_for_names "Compare speech engines" "Run sample transcription"
screenshot e2e-settings-help.png
press "Run sample transcription"
wait_for_name_starting "On-device (PocketSphinx) sample: "
screenshot e2e-settings-compare.png

press "Show Diagnostic Logs"
for _ in $(seq 100); do
  calls="$(gdbus call --session --dest org.freedesktop.FileManager1 --object-path /org/freedesktop/FileManager1 \
    --method org.freedesktop.DBus.Mock.GetCalls)"
  case "$calls" in *ShowItems*nolt*.log*) break ;; esac
  sleep 0.1
done
case "$calls" in *ShowItems*nolt*.log*) ;; *) fail "the file manager was not asked to show the log: $calls" ;; esac

press "Open the demo meeting"
wait_for_names "Demo: Product launch sync"
screenshot e2e-settings-demo.png

# The demo's notes have an "Edit" button of their own: Settings opens with its shortcut here.
keys ctrl+comma
wait_for_settings_tab "Setup"
settings_tab "Help"
press "Show the welcome and setup again"
wait_for_names "Skip for now"
screenshot e2e-settings-welcome-again.png
press "Skip for now"
wait_for_names "Library"

stop_app

# After a restart the saved template is there.
launch
wait_for_log '"event":"window.firstFrame"' 2
open_settings
settings_tab "Templates"
wait_for_name_starting "Daily standup"
stop_app
echo "app-settings: template saved and kept, vocabulary refused, desktop search switched, backup written, speech compared, logs shown, demo and welcome opened; screenshots in $artifacts/e2e-settings-*.png"
