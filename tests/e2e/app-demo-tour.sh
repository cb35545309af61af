#!/usr/bin/env bash
# The demo tour as a new person takes it, in one launch on a fresh home with nothing written by
# the test, worked only through the accessibility tree by the names a person reads:
#  - "Skip for now", then "All meetings": the empty library invites a first meeting note, and
#    "Try the demo" opens the demo meeting on the tour's first card ("1 of 4");
#  - "Next" walks the cards; the second plays the launch-date line (its passage's button turns
#    to "Pause"), the third opens the review of decisions and actions (on the first of its three
#    open statements), the fourth shows the example receipt, and "Done" ends the tour;
#  - the demo banner then offers "Take the tour" (back to "1 of 4") and "Delete demo", whose
#    confirmation deletes the demo and brings back the empty library;
#  - a tour taken again and finished with "Set up recording" opens the recording setup sheet.
# Screenshots of the empty library, each card and the banner go to the artifacts.
#   app-demo-tour.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-demo-tour.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-demo-tour: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  exit 1
}
. "$here/window-tools.sh"

start_app

press "Skip for now"
wait_for_names "Your conversations, connected."
press "All meetings, 0 meetings"
wait_for_names "Start your first meeting note" "New meeting" "Import a recording…" "Try the demo"
screenshot e2e-demo-empty-library.png

# --- The four cards ----------------------------------------------------------------------------
press "Try the demo"
wait_for_names "Demo tour, step 1 of 4" "Your notes, then Nolt's" "1 of 4" "Skip tour" "Next"
wait_gone "Back"
wait_gone "Take the tour"
screenshot e2e-demo-tour-1.png
press "Next"
wait_for_names "Demo tour, step 2 of 4" "Hear the source" "Play the launch-date line" "Back" "Next"
press "Play the launch-date line"
wait_for_names "Pause"
screenshot e2e-demo-tour-2.png
press "Next"
wait_for_names "Demo tour, step 3 of 4" "Confirm only what you heard" "Review decisions & actions"
press "Review decisions & actions" --within "Demo tour, step 3 of 4"
wait_for_names "Reviewed 0 of 3" "1 of 3"
press "Done"
wait_gone "Reviewed 0 of 3"
screenshot e2e-demo-tour-3.png
press "Next"
wait_for_names "Demo tour, step 4 of 4" "After a real call" "Export as Markdown…" "Set up recording" "Done" \
  "Example. Both tracks saved. Mic 32:10 · System 32:08"
wait_gone "Next"
screenshot e2e-demo-tour-4.png
press "Done"
wait_gone "Demo tour, step 4 of 4"

# --- The banner --------------------------------------------------------------------------------
wait_for_names "Take the tour" "Delete demo"
screenshot e2e-demo-banner.png
press "Take the tour"
wait_for_names "Demo tour, step 1 of 4"
wait_gone "Take the tour"
press "Skip tour"
wait_for_names "Take the tour"
press "Delete demo"
wait_for_names "Delete this meeting and its local audio?"
press "Delete meeting"
wait_for_names "Start your first meeting note" "Try the demo"
wait_gone "Take the tour"

# --- A tour that ends in the recording setup ---------------------------------------------------
press "Try the demo"
wait_for_names "Demo tour, step 1 of 4"
for step in 2 3 4; do
  press "Next"
  wait_for_names "Demo tour, step $step of 4"
done
press "Set up recording"
wait_for_names "Recording setup"
wait_gone "Demo tour, step 4 of 4"
screenshot e2e-demo-tour-setup.png

stop_app
echo "app-demo-tour: took the tour through its four cards, the banner's tour and deletion, and the setup from the last card; screenshots in $artifacts/e2e-demo-*.png"
