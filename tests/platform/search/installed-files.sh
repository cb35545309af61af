#!/bin/sh
# Installs the desktop files (component "desktop") into a fresh folder of this test's own and
# checks that they name the app's bus name and the objects the search provider serves, and that
# the session bus can start the app by that name.
#
#   installed-files.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1 source=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/nolt-desktop-files-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component desktop --prefix "$prefix" >/dev/null

fail() { echo "installed-files: $*" >&2; exit 1; }
has() { grep -qxF "$2" "$1" || fail "$(basename "$1") lacks the line $2"; }

header="$source/src/platform/search/qt/DBusSearchProvider.h"
gnome=$(sed -n 's/.*gnomePath = "\([^"]*\)".*/\1/p' "$header")
krunner=$(sed -n 's/.*krunnerPath = "\([^"]*\)".*/\1/p' "$header")
bus=$(sed -n 's/.*serviceName = "\([^"]*\)".*/\1/p' "$source/src/platform/instance/qt/DBusAppInstance.h")
[ -n "$gnome" ] && [ -n "$krunner" ] && [ -n "$bus" ] || fail "could not read the paths from the headers"

desktop="$prefix/share/applications/$bus.desktop"
ini="$prefix/share/gnome-shell/search-providers/$bus.search-provider.ini"
plugin="$prefix/share/krunner/dbusplugins/$bus-krunner.desktop"
service="$prefix/share/dbus-1/services/$bus.service"
for file in "$desktop" "$ini" "$plugin" "$service"; do [ -f "$file" ] || fail "missing $file"; done

has "$desktop" "MimeType=x-scheme-handler/nolt;"
has "$desktop" "Exec=nolt %U"
has "$ini" "DesktopId=$bus.desktop"
has "$ini" "BusName=$bus"
has "$ini" "ObjectPath=$gnome"
has "$ini" "Version=2"
has "$plugin" "X-Plasma-DBusRunner-Service=$bus"
has "$plugin" "X-Plasma-DBusRunner-Path=$krunner"
# The bus starts the app for a search while it is not running: by its full path.
has "$service" "[D-BUS Service]"
has "$service" "Name=$bus"
grep -qx 'Exec=/.*/nolt' "$service" || fail "$(basename "$service") does not start nolt by its full path"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop"
fi
echo "installed-files: ok"
