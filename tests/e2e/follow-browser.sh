#!/bin/sh
# The person's browser in the end-to-end scripts, reached through the desktop's BROWSER: it
# notes the address it was asked to open and follows it, with its redirects, as a browser would.
#   follow-browser.sh <address>     (the list of addresses is $NOLT_E2E_BROWSER_LOG)
printf '%s\n' "$1" >>"$NOLT_E2E_BROWSER_LOG"
exec curl -s -L -o /dev/null "$1"
