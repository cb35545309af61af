# What the end-to-end scripts that look at the running app's window share; sourced inside the
# private desktop session, with $log, $app and fail() set by the script.
#
#   wait_for_log PATTERN          waits until the app's log has a line matching PATTERN
#   wait_for_names NAME...        waits until the accessibility tree names each NAME exactly
#   wait_for_name_starting TEXT   waits until the accessibility tree has a name starting with TEXT
#   screenshot FILE               writes the screen to $artifacts/FILE
#   stop_app                      sends nolt SIGTERM and fails unless it ends with 0
#
# Each wait waits up to $window_wait seconds (60 unless set: the first frame can take a while under
# the sanitizers) and fails when nolt ends first.
window_wait="${window_wait:-60}"

wait_for_log() {
  for _ in $(seq $((window_wait * 10))); do
    if [ -f "$log" ] && grep -q "$1" "$log"; then return 0; fi
    kill -0 "$app" 2>/dev/null || fail "nolt ended before the log showed $1"
    sleep 0.1
  done
  fail "the log never showed $1"
}

# Prints the running nolt's accessible names into $XDG_RUNTIME_DIR/accessible-names.txt.
read_names() {
  "$(dirname "${BASH_SOURCE[0]}")/accessible-names.py" Nolt >"$XDG_RUNTIME_DIR/accessible-names.txt" 2>/dev/null || true
}

wait_for_names() {
  local names="$XDG_RUNTIME_DIR/accessible-names.txt" missing
  for _ in $(seq $((window_wait * 2))); do
    read_names
    missing=""
    for wanted in "$@"; do grep -qxF "$wanted" "$names" || missing="$wanted"; done
    [ -z "$missing" ] && return 0
    kill -0 "$app" 2>/dev/null || fail "nolt ended before its window showed \"$missing\""
    sleep 0.5
  done
  cat "$names" >&2
  fail "the window never showed \"$missing\""
}

wait_for_name_starting() {
  local names="$XDG_RUNTIME_DIR/accessible-names.txt"
  for _ in $(seq $((window_wait * 2))); do
    read_names
    awk -v wanted="$1" 'index($0, wanted) == 1 { found = 1 } END { exit !found }' "$names" && return 0
    kill -0 "$app" 2>/dev/null || fail "nolt ended before its window showed a name starting \"$1\""
    sleep 0.5
  done
  cat "$names" >&2
  fail "the window never showed a name starting \"$1\""
}

screenshot() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 "$artifacts/$1" ||
    fail "no screenshot $1"
}

stop_app() {
  local status=0
  kill -TERM "$app"
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || { tail -50 "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM"; }
}
