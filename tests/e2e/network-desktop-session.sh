# Sourced first by the end-to-end scripts whose app sits in one side of a network pair:
#
#   . network-desktop-session.sh SCRIPT [ARGUMENT...]
#
# Outside the pair, it runs SCRIPT with its arguments again inside the network pair's side a
# (tests/support/services/network-pair.sh; 77, skipped, where the kernel refuses the
# namespaces); there, in a private desktop session (desktop-session.sh).

if [ -z "${NETWORK_PAIR:-}" ]; then exec "$(dirname "${BASH_SOURCE[0]}")/../support/services/network-pair.sh" "$@"; fi
if [ "$(readlink /proc/self/ns/net)" != "$(readlink "$(cat "$NETWORK_PAIR/a.ns")")" ]; then
  exec "$NETWORK_PAIR/in" a "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh" "$@"
