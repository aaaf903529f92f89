#!/usr/bin/env bash
# Saves that cannot be done: a full disk and a read-only file system. The old
# file stays whole, a message says what failed, and the edits stay open.
# Both need a small file system of their own, which only root can mount; as
# another user the test says so and passes.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

DISK="$WORK/disk"
mkdir -p "$DISK"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$DISK" 2>/dev/null; then
    echo "skipped: mounting a small file system needs root"
    finish
    exit $?
fi
# The shells must be gone (one stands in the mounted directory) before it
# can be unmounted, and it must be unmounted before the work area goes.
trap 'stop_servers; sleep 0.2; umount "$DISK" 2>/dev/null || umount -l "$DISK"; cleanup' EXIT

printf '\r\n\r\n;QUERIOSCAN\r\nSMALL\r\n' > "$DISK/FULL.CNF"
cp "$DISK/FULL.CNF" "$WORK/full.orig"
# Fill what is left of the disk.
dd if=/dev/zero of="$DISK/filler" bs=1k count=200 2>/dev/null

start_shell
type_line "cd $DISK && QSEDIT_HOME=$DISK $BIN FULL"
check "configuration" wait_for 'Page 1 of 3' 5
send C-x
send -l "$(printf 'A%.0s' {1..70})"
send Tab Escape
check "save prompt" wait_for 'Exit Config Editor' 2
send Enter
check "the disk is full: said so" wait_for 'Cannot save.*FULL.CNF' 3
check "in plain words" wait_for 'disk is full|no space' 1
send Space
check "still editing, the edit kept" wait_for 'AAAAAAAAAA' 2
check "the old file is whole" cmp "$DISK/FULL.CNF" "$WORK/full.orig"

# Read-only: the same file system mounted read-only under the editor.
rm -f "$DISK/filler"
mount -o remount,ro "$DISK"
send Escape
check "save prompt again" wait_for 'Exit Config Editor' 2
send Enter
check "read-only: said so" wait_for 'Cannot save.*FULL.CNF' 3
send Space
check "the old file is still whole" cmp "$DISK/FULL.CNF" "$WORK/full.orig"
mount -o remount,rw "$DISK"
send Escape Enter
check "saved once there is room" wait_for 'Main Menu' 5
check "now written" grep -q AAAAAAAAAA "$DISK/FULL.CNF"
send Escape
wait_for '^\$' 3 >/dev/null
finish
