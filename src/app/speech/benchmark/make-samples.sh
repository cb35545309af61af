#!/bin/sh
# Makes the speech benchmark's samples in OUTPUT: each "<name>.lines" file here (one turn per
# line: espeak-ng voice, loudness factor, text) becomes "<name>.m4a", the turns spoken one after
# the other with a short pause and encoded as AAC, and "<name>.txt", the turns' text as the
# reference transcript. The design meeting is also made with its loudness levelled.
#
# Usage: make-samples.sh OUTPUT
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# speak NAME [FILTER]: NAME.lines into $work/NAME.wav (16 kHz mono), then filtered into OUTPUT.
speak() {
    name=$1
    filter=${2:-anull}
    list="$work/$name.list"
    : > "$list"
    : > "$work/$name.txt"
    turn=0
    while IFS='|' read -r voice level text; do
        [ -n "$text" ] || continue
        turn=$((turn + 1))
        espeak-ng -v "$voice" -s 165 -w "$work/$name-$turn-raw.wav" "$text"
        ffmpeg -nostdin -loglevel error -y -i "$work/$name-$turn-raw.wav" \
            -af "volume=$level,apad=pad_dur=0.6" -ar 16000 -ac 1 "$work/$name-$turn.wav"
        echo "file '$work/$name-$turn.wav'" >> "$list"
        printf '%s\n' "$text" >> "$work/$name.txt"
    done < "$here/$name.lines"
    ffmpeg -nostdin -loglevel error -y -f concat -safe 0 -i "$list" -c copy "$work/$name.wav"
    echo "$work/$name.wav"
}

encode() {
    ffmpeg -nostdin -loglevel error -y -i "$1" -af "$3" -c:a aac -b:a 64k -ar 48000 "$out/$2.m4a"
}

for name in synthetic-launch-meeting ami-es2002a-75-195 ami-es2002a-speaker-b-75-195; do
    wav=$(speak "$name")
    encode "$wav" "$name" anull
    cp "$work/$name.txt" "$out/$name.txt"
done
encode "$work/ami-es2002a-75-195.wav" ami-es2002a-75-195-leveled "loudnorm=I=-20:TP=-2:LRA=7"
