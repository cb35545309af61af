#!/usr/bin/env bash
# Starts the desktop app from a build's program folder: `scripts/run.sh build/release/bin`.
# The app needs a desktop session; without one this says so instead of failing in Qt.
set -euo pipefail
bin="$1"
if [ ! -x "$bin/nolt" ]; then
  echo "The desktop app is not built in $bin: run 'make run' (or build the release preset)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nolt is a desktop app and needs a desktop session: no display is available here" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run 'make run' from a terminal of your desktop," >&2
  echo "or start $bin/nolt there." >&2
  exit 1
fi
exec "$bin/nolt" "${@:2}"
