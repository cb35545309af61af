#!/usr/bin/env bash
# make test's last stage: the debug suite, and beside it the clang part at the lowest CPU
# priority. The suite's end-to-end roads mostly wait on the apps they drive, so the clang part
# takes the cores they leave idle instead of running after the suite. Its output goes to
# build/test-clang.log and is printed whole once both have ended, so the two never interleave.
# Fails when either part fails, and says which.
#
#   scripts/test-beside.sh '<the clang part, one shell command>' <the suite's command>...
set -uo pipefail

log=build/test-clang.log
mkdir -p build
echo "make test: the clang part runs beside the suite at the lowest priority, its output in $log"
# A process group of its own, so an interrupted run ends the whole clang part with it. Not a
# session of its own: the kernel shares the CPU between sessions first (autogroups), where the
# priority would then count for nothing against the suite.
set -m
nice -n 19 sh -c "$1" </dev/null >"$log" 2>&1 &
clang=$!
set +m
trap 'kill -TERM -- -"$clang" 2>/dev/null' EXIT
shift

"$@"
suite=$?
wait "$clang"
clang_status=$?

echo "---- the clang part ($log) ----"
cat "$log"
echo "---- end of the clang part ----"
[ "$suite" -eq 0 ] || echo "make test: the debug suite failed (its output is above the clang part's)" >&2
[ "$clang_status" -eq 0 ] || echo "make test: the clang part failed (its output is above, and in $log)" >&2
[ "$suite" -eq 0 ] && [ "$clang_status" -eq 0 ]
