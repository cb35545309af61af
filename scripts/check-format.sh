#!/usr/bin/env bash
# Fails, printing the fix as a diff, when a C++ line that a change touched is not formatted as
# .clang-format says. Only touched lines are checked, so older code is never reformatted as a
# side effect. The change runs from NOLT_FORMAT_BASE (a commit) to the working tree; without
# it, from HEAD~1, so a clean clone checks its last commit's own lines (a merge's first parent,
# so all the merged work). clang-format 14 is named exactly: other versions format differently.
#
#   scripts/check-format.sh        NOLT_FORMAT_BASE=origin/main scripts/check-format.sh
set -euo pipefail

cd "$(dirname "$0")/.."

for tool in clang-format-14 git-clang-format-14; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-format: $tool is missing; 'make deps' installs it (Debian package clang-format-14)" >&2
    exit 2
  fi
done

if [ -n "${NOLT_FORMAT_BASE:-}" ]; then
  base="$NOLT_FORMAT_BASE"
  if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "check-format: NOLT_FORMAT_BASE=$base names no commit here" >&2
    exit 2
  fi
elif git rev-parse --verify -q 'HEAD~1^{commit}' >/dev/null; then
  base=HEAD~1
else
  # A first commit or a shallow clone: there is no change to tell apart from older code, and
  # failing here would fail every shallow CI clone for nothing it could mend.
  echo "check-format: HEAD has no parent here (a first commit or a shallow clone); nothing checked (set NOLT_FORMAT_BASE)" >&2
  exit 0
fi

# git-clang-format exits 0 whether or not it found something to change; -q leaves its output
# empty exactly when nothing needs formatting.
fixes="$(git-clang-format-14 -q --binary clang-format-14 --diff "$base" -- '*.cpp' '*.h')"
if [ -n "$fixes" ]; then
  printf '%s\n' "$fixes"
  echo "check-format: lines changed since $base are not formatted; apply the diff above, or run" >&2
  echo "  git-clang-format-14 --binary clang-format-14 $base -- '*.cpp' '*.h'" >&2
  exit 1
fi
