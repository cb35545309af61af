#!/bin/sh
# Runs a command with a volume of its own mounted for it, as a second disk or a memory file
# system is mounted on a person's computer:
#
#   mounted-volume.sh ext4|tmpfs COMMAND [ARGUMENT...]
#
# ext4 is an image file made with mkfs.ext4 and mounted through a loop device; tmpfs is a memory
# file system. Each is 48 MiB, owned by the caller. NOLT_TEST_VOLUME names its mount point and
# NOLT_TEST_READONLY_VOLUME a second, read-only mount of the same volume. Both mounts, the image
# and the folder go when the command ends, however it ends; a command still running after
# NOLT_TEST_VOLUME_SECONDS (240) is stopped first, so that the mounts never outlive a test that
# hangs. Mounting needs root (CAP_SYS_ADMIN): where it is refused the script says so and exits
# with 77, which the test's registration reports as skipped. Otherwise it exits with the
# command's status.
set -eu

kind="$1"
shift
case "$kind" in
    ext4 | tmpfs) ;;
    *) echo "mounted-volume.sh: unknown volume kind \"$kind\" (ext4 or tmpfs)" >&2; exit 2 ;;
esac

dir=$(mktemp -d "${TMPDIR:-/tmp}/nolt-volume.XXXXXXXX")
volume="$dir/volume"
readonly_volume="$dir/readonly"
mkdir "$volume" "$readonly_volume"
cleanup() {
    for mounted in "$readonly_volume" "$volume"; do
        if mountpoint -q "$mounted"; then
            # A process of the command still inside keeps a plain unmount from succeeding.
            umount "$mounted" 2>/dev/null || umount -l "$mounted"
        fi
    done
    rm -f "$dir/volume.img"
    rmdir "$readonly_volume" "$volume" "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

skip() {
    echo "SKIPPED: cannot mount the $kind volume this test needs, so nothing was tested: $1" >&2
    echo "(mounting needs root with CAP_SYS_ADMIN$( [ "$kind" = ext4 ] && echo ", a loop device and mkfs.ext4"))" >&2
    exit 77
}

owner="$(id -u):$(id -g)"
if [ "$kind" = ext4 ]; then
    command -v mkfs.ext4 >/dev/null 2>&1 || PATH="$PATH:/usr/sbin:/sbin"
    command -v mkfs.ext4 >/dev/null 2>&1 || skip "mkfs.ext4 is not installed"
    truncate -s 48M "$dir/volume.img"
    # Blocks of 4 KiB as on a disk (mkfs.ext4 picks 1 KiB for a volume this small), an inode per
    # block, and no blocks kept back for root, so that root's free space is the space it has.
    made=$(mkfs.ext4 -q -F -b 4096 -i 4096 -m 0 -E "root_owner=$owner" -L nolt-test "$dir/volume.img" 2>&1) ||
        skip "mkfs.ext4: $made"
    mounted=$(mount -t ext4 -o loop "$dir/volume.img" "$volume" 2>&1) || skip "mount: $mounted"
else
    mounted=$(mount -t tmpfs -o "size=48m,mode=0755,uid=$(id -u),gid=$(id -g)" nolt-test "$volume" 2>&1) ||
        skip "mount: $mounted"
fi
# The read-only view: a bind mount made read-only, as a write-protected disk answers.
bound=$( (mount --bind "$volume" "$readonly_volume" && mount -o remount,bind,ro "$readonly_volume") 2>&1) ||
    skip "read-only bind mount: $bound"

status=0
NOLT_TEST_VOLUME="$volume" NOLT_TEST_READONLY_VOLUME="$readonly_volume" NOLT_TEST_VOLUME_KIND="$kind" \
    timeout --kill-after=10 "${NOLT_TEST_VOLUME_SECONDS:-240}" "$@" || status=$?
exit "$status"
