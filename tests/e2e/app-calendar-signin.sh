#!/usr/bin/env bash
# Google Calendar signed in through the browser, for a new person on a fresh home, worked through
# the accessibility tree by the names a person reads. The Google services are a loopback server
# of the test's (google-calendar-provider.py), which Nolt reaches through
# NOLT_CALENDAR_SERVICE_ORIGIN; the OAuth client is named in NOLT_GOOGLE_OAUTH_CLIENT_ID; the
# desktop portal's OpenURI (python3-dbusmock) hands the sign-in page to follow-browser.sh as the
# person's browser; the keyring is gnome-keyring's.
#   - "Skip for now", Settings → "Calendar": "Connect Outlook", which has no client here, says
#     this build isn't set up to sign in to Outlook; "Connect Google": the browser opens the sign-in
#     page, which sends it back to Nolt's loopback address with a code; the tab then lists
#     "ada@example.com" with "Google Calendar · 1 of 1 calendars", and the keyring holds one
#     calendar item while no file of the home (the log included) holds the tokens or the
#     client secret;
#   - the home screen's "TODAY" lists the provider's meeting with its time and "Start notes";
#   - "Disconnect", confirmed, removes the block, deletes the keyring item and revokes the
#     sign-in at Google.
# Screenshots of the tab and the home block go to the artifacts.
#   app-calendar-signin.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-calendar-signin.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-calendar-signin: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/calendar-tools.sh"
window_wait=120

midday_zone
keyring=""
provider_pid=""
portal=""
trap 'kill ${keyring:+"$keyring"} ${provider_pid:+"$provider_pid"} ${portal:+"$portal"} 2>/dev/null || true' EXIT
start_keyring

requests="$XDG_RUNTIME_DIR/provider-requests.txt"
/usr/bin/python3 "$here/google-calendar-provider.py" "$requests" "Budget sync" >"$XDG_RUNTIME_DIR/provider.port" &
provider_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/provider.port" "Google provider"
export NOLT_CALENDAR_SERVICE_ORIGIN="http://127.0.0.1:$port"
export NOLT_GOOGLE_OAUTH_CLIENT_ID="e2e-client.apps.googleusercontent.com"
export NOLT_GOOGLE_OAUTH_CLIENT_SECRET="e2e-client-secret"
export NOLT_E2E_BROWSER_LOG="$XDG_RUNTIME_DIR/browser.txt"
# The sign-in goes through the portal; were it opened without, no browser would follow it.
export BROWSER=false
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/file_chooser_portal.py" \
  --parameters "{\"file_chooser\": false, \"open_uri_command\": \"$here/follow-browser.sh\"}" \
  >"$XDG_RUNTIME_DIR/portal.out" 2>&1 &
portal=$!
gdbus wait --session --timeout 30 org.freedesktop.portal.Desktop || fail "no desktop portal"
opened_through_portal() {
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.DBus.Mock.GetMethodCalls OpenURI | grep -c "accounts.google.com/o/oauth2/v2/auth" || true
}

meeting_row() { a11y names --within "Nolt" | grep "^⁨Budget sync⁩, " >/dev/null; }
calendar_items() { secret-tool search --all service app.nolt.Nolt.calendar 2>/dev/null | grep -c '^\[/' || true; }
one_item() { [ "$(calendar_items)" = 1 ]; }
no_item() { [ "$(calendar_items)" = 0 ]; }
revoked() { grep -q "^POST /oauth2.googleapis.com/revoke e2e-refresh-token" "$requests"; }

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "Calendar"
a11y wait "Connect Google" "Connect Outlook" "Use this computer's calendars" --within "Settings"
screenshot calendar-signin-tab.png
# Outlook has no client in this session: its button says so instead of doing nothing.
press "Connect Outlook"
a11y wait "This build of Nolt isn't set up to sign in to Outlook. The calendars on this computer work now, including Google and Exchange calendars that a program such as vdirsyncer keeps in a folder." --within "Settings"
screenshot calendar-signin-outlook-not-set-up.png
press "Connect Google"
a11y wait "ada@example.com" "Google Calendar · 1 of 1 calendars" --within "Settings"
screenshot calendar-signin-connected.png
grep -q "^http://127.0.0.1:$port/accounts.google.com/o/oauth2/v2/auth?client_id=e2e-client" "$NOLT_E2E_BROWSER_LOG" ||
  fail "the browser was not sent to the sign-in page"
grep -q "redirect_uri=http%3A%2F%2F127.0.0.1%3A" "$NOLT_E2E_BROWSER_LOG" || fail "the redirect is not Nolt's loopback address"
[ "$(opened_through_portal)" = 1 ] || fail "the sign-in page was not opened once through the desktop portal"
wait_until "kept the sign-in in the keyring" one_item
grep -rqE "e2e-(refresh|access)-token|e2e-client-secret" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$HOME" &&
  fail "the tokens or the client secret were written outside the keyring (the log included)"
close_settings

wait_for_names "TODAY" "Start notes"
wait_until "listed the Google meeting under TODAY" meeting_row
screenshot calendar-signin-today.png

open_settings_tab "Calendar"
press "Disconnect" --within "Settings"
a11y wait "Disconnect ⁨ada@example.com⁩?"
press "Disconnect" --within "Disconnect ⁨ada@example.com⁩?"
a11y wait "Connect Google" --within "Settings"
close_settings
wait_gone "TODAY"
wait_until "deleted the keyring item" no_item
wait_until "revoked the sign-in at Google" revoked
stop_app
echo "app-calendar-signin: passed"
