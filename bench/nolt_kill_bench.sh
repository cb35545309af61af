#!/usr/bin/env bash
# What a kill costs a recording: the app is killed with SIGKILL during a two-track recording
# (microphone and the other apps' sound, from the private sound server's null sinks) at twenty
# random moments between 2 and 12 s after its log's "recording.start" (drawn from a seed that
# is printed; NOLT_KILL_BENCH_SEED replays one). What the kill took of each track is the time
# from the track's first recorded sample (its first segment's recording time in the capture
# journal) to the kill, less the seconds its files decode to (ffmpeg decodes every file whole,
# or the run fails). Target: at most 1 s lost per track at every moment; the table gets each
# track's median and worst. Each line also gives the loss counted from "recording.start",
# which adds what the sources miss while they start. Then one recording is stopped with
# SIGTERM 5 s in, timed from the signal to the process's end, and its two tracks decoded: what
# they lack of the 5 s is that start, with no kill at all.
#
# Each kill is followed by a new launch, whose load repairs the meeting the kill left; every
# recording is started from the window once the first recording's setup has remembered
# the choice (File → "New Meeting", "Start recording"); each line also says how many recordings
# the killed meeting's document lists once the next launch has loaded it.
#
# Usage: bench/nolt_kill_bench.sh <bin folder of a release build>
set -euo pipefail

bin="$(cd "${1:?usage: nolt_kill_bench.sh <bin folder>}" && pwd)"
nolt="$bin/nolt"
[ -x "$nolt" ] || { echo "nolt_kill_bench: $nolt is not built" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
e2e="$here/../tests/e2e"
# The file of make bench's table (scripts/run-benchmarks.sh names it): the session below starts
# from a clean environment, so it goes in as an argument.
summary="${NOLT_BENCH_SUMMARY:-${2:-}}"
# So is the seed of the kill moments.
seed="${NOLT_KILL_BENCH_SEED:-${3:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}}"
. "$e2e/desktop-session.sh" "$here/nolt_kill_bench.sh" "$bin" "$summary" "$seed"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "nolt_kill_bench: $*" >&2
  [ -f "$log" ] && tail -20 "$log" >&2
  exit 1
}
. "$e2e/window-tools.sh"
. "$e2e/recording-tools.sh"
. "$e2e/setup-tools.sh"

now() { date +%s.%N; }
# Seconds of audio that the .m4a files of folder $1 named after source $2 decode to.
decoded_seconds() {
  local total=0 file bytes
  for file in "$1"/"$2"-*.m4a; do
    [ -e "$file" ] || continue
    bytes="$(ffmpeg -nostdin -v error -xerror -i "$file" -f s16le -ac 1 -ar 8000 - | wc -c)" ||
      fail "$file does not decode"
    total="$(awk -v t="$total" -v b="$bytes" 'BEGIN { printf "%.3f", t + b / 16000 }')"
  done
  echo "$total"
}
# The Unix time of the first sample of source $2 in the capture journal of folder $1: the
# recording time of its first segment; nothing when the journal names none.
first_sample() {
  /usr/bin/python3 - "$1/capture-journal.jsonl" "$2" <<'PY'
import json, sys
try:
    lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
except OSError:
    lines = []
for text in lines:
    try:
        entry = json.loads(text)
    except ValueError:
        continue
    if entry.get("kind") == "segmentOpen" and str(entry.get("path", "")).startswith(sys.argv[2] + "-") and "recordedAt" in entry:
        print(entry["recordedAt"])
        break
PY
}
# The meeting folder of the recording that started last.
newest_meeting() { dirname "$(ls -t "$library"/meetings/*/meeting.json | head -1)"; }
# File → "New Meeting" and its "Start recording", which starts at once with the remembered choice.
new_recording() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "Start recording"
  press "Start recording"
}
starts() { grep -c '"event":"recording.start"' "$log" 2>/dev/null || true; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
# The first recording goes through the setup, which remembers the choice.
record_new_meeting
sleep 2
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'

kills=20
moments="$(/usr/bin/python3 -c 'import random, sys
drawn = random.Random(int(sys.argv[1]))
print(" ".join(f"{2 + 10 * drawn.random():.2f}" for _ in range(int(sys.argv[2]))))' "$seed" "$kills")"
echo "nolt_kill_bench: $kills kills, seed $seed (NOLT_KILL_BENCH_SEED=$seed replays them)"
declare -A losses=([microphone]="" [system]="")
for moment in $moments; do
  before="$(starts)"
  new_recording
  for _ in $(seq 30000); do [ "$(starts)" -gt "$before" ] && break; sleep 0.002; done
  started="$(now)"
  [ "$(starts)" -gt "$before" ] || fail "no recording started"
  sleep "$(awk -v m="$moment" -v s="$started" -v n="$(now)" 'BEGIN { d = m - (n - s); printf "%.3f", (d > 0 ? d : 0) }')"
  kill -KILL "$app"
  killed_at="$(now)"
  killed_after="$(seconds_since "$started")"
  wait "$app" 2>/dev/null || true
  folder="$(newest_meeting)"
  line="kill at ${killed_after} s:"
  for source in microphone system; do
    seconds="$(decoded_seconds "$folder" "$source")"
    first="$(first_sample "$folder" "$source")"
    [ -n "$first" ] || first="$started"
    lost="$(awk -v k="$killed_at" -v f="$first" -v d="$seconds" 'BEGIN { printf "%.2f", k - f - d }')"
    since_start="$(awk -v k="$killed_after" -v d="$seconds" 'BEGIN { printf "%.2f", k - d }')"
    losses[$source]="${losses[$source]} $lost"
    line="$line $source kept $seconds s, lost $lost s ($since_start s from the start);"
  done
  start_app
  # What the killed meeting's document lists once the next launch has loaded it.
  sleep 3
  listed="$(/usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1])).get("audio", [])))' \
    "$folder/meeting.json")"
  echo "nolt_kill_bench: $line the repaired meeting lists $listed recordings"
done
# The median and the worst of a list of seconds.
median_of() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
worst_of() { tr ' ' '\n' <<<"$1" | grep . | sort -g | tail -1; }

# SIGTERM: stopped and saved.
before="$(starts)"
new_recording
wait_for_log '"event":"recording.start"' $((before + 1))
started="$(now)"
sleep 5
signalled="$(now)"
recorded="$(seconds_since "$started")"
kill -TERM "$app"
wait "$app" || fail "nolt ended with $? after SIGTERM"
saved="$(seconds_since "$signalled")"
folder="$(newest_meeting)"
line="SIGTERM stopped and saved in $saved s;"
for source in microphone system; do
  seconds="$(decoded_seconds "$folder" "$source")"
  [ "$seconds" != 0 ] || fail "the SIGTERM recording's $source track is empty"
  first="$(first_sample "$folder" "$source")"
  line="$line $source kept $seconds s of $recorded s, its first sample $(awk -v f="${first:-$started}" -v s="$started" 'BEGIN { printf "%.2f", f - s }') s after the start;"
done
echo "nolt_kill_bench: $line"
for source in microphone system; do
  median="$(median_of "${losses[$source]}")"
  worst="$(worst_of "${losses[$source]}")"
  verdict="met"
  awk -v w="$worst" 'BEGIN { exit !(w <= 1) }' || verdict="missed"
  echo "nolt_kill_bench: $source lost $median s median, $worst s worst over $kills kills (target at most 1 s): $verdict"
  if [ -n "$summary" ]; then
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "SIGKILL during a two-track recording: $source seconds lost (median, worst of $kills)" \
      "$median s, $worst s" "" "" "at most 1 s" "$verdict" >>"$summary"
  fi
done
