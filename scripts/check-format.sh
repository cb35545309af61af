#!/usr/bin/env bash
# Fails, printing each fix as a diff, when a C++ file of the tree is not formatted as
# .clang-format says. The whole tree was formatted once (the commit .git-blame-ignore-revs
# names), so every file is held to it. clang-format 14 is named exactly: other versions format
# differently.
#
#   scripts/check-format.sh          scripts/check-format.sh --fix   (formats the files in place)
set -euo pipefail

cd "$(dirname "$0")/.."

if ! command -v clang-format-14 >/dev/null 2>&1; then
  echo "check-format: clang-format-14 is missing; 'make deps' installs it (Debian package clang-format-14)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- src tests bench fuzz |
  grep -zE '\.(cpp|h)$' | while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done)

[ "${#files[@]}" -gt 0 ] || exit 0

if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format-14 -i
  exit 0
fi

# --dry-run names each file and line that differs; the diff below shows the fix itself.
unformatted="$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format-14 --dry-run 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$unformatted" ]; then
  while IFS= read -r f; do
    diff -u --label "$f" --label "$f (formatted)" "$f" <(clang-format-14 "$f") || true
  done <<<"$unformatted"
  echo "check-format: the files above are not formatted; run scripts/check-format.sh --fix" >&2
  exit 1
fi
