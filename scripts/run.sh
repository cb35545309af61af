#!/usr/bin/env bash
# Starts the main program. Until the desktop app exists, says how to start each program that is built.
set -euo pipefail
bin="$1"
if [ -x "$bin/nolt" ]; then exec "$bin/nolt"; fi
echo "The desktop app is not built yet. The programs built in $bin:"
found=0
for p in nolt-mcp nolt-llm; do
  if [ -x "$bin/$p" ]; then
    found=1
    case "$p" in
      nolt-mcp) echo "  $bin/nolt-mcp --help      MCP server for AI assistants (reads the library, files change requests)";;
      nolt-llm) echo "  $bin/nolt-llm --version   local model helper (JSON lines on standard input and output)";;
    esac
  fi
done
[ "$found" -eq 1 ] || echo "  (none yet: the core libraries and their tests are built; run 'make test')"
