#!/bin/sh
# Runs a command as root of a new user and mount namespace of its own (unshare -rm), where it
# may mount memory file systems and read-only bind mounts that go when it ends and that no one
# else sees:
#
#   private-mounts.sh COMMAND [ARGUMENT...]
#
# NOLT_TEST_PRIVATE_MOUNTS=1 tells the command it may mount. Where the kernel refuses such
# namespaces the script says so and exits with 77, which the test's registration reports as
# skipped. Otherwise it exits with the command's status.
set -eu

if ! refused=$(unshare -rm true 2>&1); then
    echo "SKIPPED: the kernel refuses a user and mount namespace, so nothing was tested: $refused" >&2
    exit 77
fi
NOLT_TEST_PRIVATE_MOUNTS=1 exec unshare -rm "$@"
