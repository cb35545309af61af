#!/usr/bin/env bash
# Runs `make test` as a new contributor's bare machine would: in a fresh minimal Debian 12 root
# (debootstrap --variant=minbase bookworm, from Debian's archive), as root, on a clean clone of
# this repository's committed HEAD in the home folder (/root/project), as most people clone,
# with only HOME, PATH and CI=true set. Needs root.
#
#   scripts/test-minimal-root.sh [MAKE ARGUMENT...]     e.g. JOBS=2
#
# The third-party and compiler cache ($NOLT_CACHE, default /var/cache/nolt) is bound into the
# root, so a warm cache stays warm; the root itself is removed afterwards unless NOLT_KEEP_ROOT
# is set. The mounts live in a mount namespace of their own and every process in a PID
# namespace of its own, so nothing of the root outlives the run.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
cache="${NOLT_CACHE:-/var/cache/nolt}"
root="${NOLT_ROOT:-/var/tmp/nolt-minimal-root}"

if [ "$(id -u)" -ne 0 ]; then
  echo "test-minimal-root: run as root (it builds a root file system and enters it)" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends debootstrap >/dev/null
fi

if [ -e "$root" ]; then
  echo "test-minimal-root: $root exists; remove it or set NOLT_ROOT" >&2
  exit 1
fi
cleanup() { [ -n "${NOLT_KEEP_ROOT:-}" ] || rm -rf --one-file-system "$root"; }
trap cleanup EXIT

echo "test-minimal-root: building $root"
debootstrap --variant=minbase bookworm "$root" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 40 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
# The updates and security suites, as an installed Debian 12 has them.
mirror="$(awk '$1 == "deb" { print $2; exit }' "$root/etc/apt/sources.list")"
cat >>"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm-updates main
deb $mirror-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's own certificate authorities (a proxy's, say) go with its network settings; the
# root's ca-certificates package adds them to its store when the set-up installs it.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi

git clone --quiet --no-checkout "$repo" "$root/root/project"
git -C "$root/root/project" checkout --quiet --detach "$(git -C "$repo" rev-parse HEAD)"
mkdir -p "$cache" "$root/var/cache/nolt"

echo "test-minimal-root: make test $* in $root"
status=0
unshare --mount --pid --fork --propagation private /usr/bin/env ROOT="$root" CACHE="$cache" bash -eu -c '
  # The root is a mount point, as a machine'"'"'s is: a test that makes a mount namespace of its own
  # sets the propagation of its root, which only a mount point has.
  mount --bind "$ROOT" "$ROOT"
  mount --bind "$CACHE" "$ROOT/var/cache/nolt"
  mount -t proc proc "$ROOT/proc"
  mount --rbind /sys "$ROOT/sys"
  mount --rbind /dev "$ROOT/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$ROOT/dev/shm"
  mount -t tmpfs -o mode=755 tmpfs "$ROOT/run"
  # `make` itself is what a contributor installs to type the README'"'"'s commands.
  chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends make >/dev/null"
  # Not exec: bash as the namespace'"'"'s first process reaps what the tests leave to it.
  rc=0
  chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    CI=true sh -c "cd /root/project && make test \"\$@\"" make-test "$@" || rc=$?
  exit $rc
' mount-root "$@" || status=$?
echo "test-minimal-root: make test ended with status $status"
exit $status
