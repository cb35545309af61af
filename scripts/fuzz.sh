#!/usr/bin/env bash
# Builds the libFuzzer targets with the `fuzz` preset (clang 16: apt-get install clang-16
# libclang-rt-16-dev) and runs one target for a given time.
#
#   scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
#
# <target> is a file name of fuzz/ without ".cpp" (wave_file_reader); seconds default to 300.
# The corpus grows in build/fuzz/corpus/<target>, starting from fuzz/seeds/<target>; an input
# that crashes is written to build/fuzz/artifacts/<target>/. Keep such inputs as fixtures that
# a regular test reads. JOBS sets the build's parallelism (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh <target> [seconds] [libFuzzer options...]}"
seconds="${2:-300}"
shift $(( $# < 2 ? $# : 2 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-4}" --target "fuzz_${target}"

corpus="build/fuzz/corpus/${target}"
artifacts="build/fuzz/artifacts/${target}/"
mkdir -p "${corpus}" "${artifacts}"
options=(-max_total_time="${seconds}" -artifact_prefix="${artifacts}" -print_final_stats=1)
if [[ -f "fuzz/${target}.dict" ]]; then
  options+=(-dict="fuzz/${target}.dict")
fi
inputs=("${corpus}")
if [[ -d "fuzz/seeds/${target}" ]]; then
  inputs+=("fuzz/seeds/${target}")
fi
exec "build/fuzz/bin/fuzz_${target}" "${options[@]}" "$@" "${inputs[@]}"
