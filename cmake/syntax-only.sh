#!/bin/sh
# Compiler launcher of the syntax checks (NoltSyntaxCheck.cmake): runs the compile command, which
# generates no code, then leaves an empty file at its object path, so the build counts the source
# as checked until it or one of its headers changes.
"$@" || exit
while [ $# -gt 1 ]; do
  if [ "$1" = -o ]; then
    : > "$2"
    exit 0
  fi
  shift
done
