#!/usr/bin/env bash
# Makes the demo meeting's recording: espeak-ng reads each passage, at the speed that fits it
# between its start and end, each reading is placed at its start, and FFmpeg's AAC encoder
# writes the whole as one M4A of the demo's length.
# Usage: make-demo-recording.sh <demo script program> <output .m4a>
set -euo pipefail
script_tool="$1"
output="$2"
work="$(mktemp -d -t nolt-demo.XXXXXX)"
trap 'rm -rf "$work"' EXIT

seconds_of() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }

"$script_tool" >"$work/script.tsv"
length="$(awk -F'\t' '$1 == "length" { print $2 }' "$work/script.tsv")"
inputs=()
filters=""
index=0
while IFS=$'\t' read -r start end text; do
  [ "$start" = "length" ] && continue
  slot="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')"
  # The default speed first, then as much faster as the slot needs (espeak-ng's words per
  # minute), a little more on each try.
  speed=175
  for attempt in 1 2 3 4; do
    espeak-ng -v en-us -s "$speed" -w "$work/$index.wav" "$text"
    spoken="$(seconds_of "$work/$index.wav")"
    fits="$(awk -v d="$spoken" -v t="$slot" 'BEGIN { print (d <= t) ? 1 : 0 }')"
    [ "$fits" = 1 ] && break
    speed="$(awk -v v="$speed" -v d="$spoken" -v t="$slot" -v a="$attempt" \
      'BEGIN { n = int(v * d / t * (1 + 0.03 * a)) + 1; print (n > 450) ? 450 : n }')"
  done
  delay="$(awk -v s="$start" 'BEGIN { printf "%d", s * 1000 }')"
  inputs+=(-i "$work/$index.wav")
  # Each reading is cut to its slot and moved to its start.
  filters+="[$index:a]atrim=0:$slot,aresample=48000,adelay=$delay:all=1[p$index];"
  index=$((index + 1))
done <"$work/script.tsv"

mix=""
for ((i = 0; i < index; i++)); do mix+="[p$i]"; done
filters+="${mix}amix=inputs=$index:normalize=0:dropout_transition=0,apad=whole_dur=$length,atrim=0:$length[out]"
mkdir -p "$(dirname "$output")"
ffmpeg -v error -y "${inputs[@]}" -filter_complex "$filters" -map '[out]' \
  -ac 1 -ar 48000 -c:a aac -b:a 64k -movflags +faststart "$work/demo.m4a"
mv "$work/demo.m4a" "$output"
