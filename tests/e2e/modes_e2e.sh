#!/usr/bin/env bash
# A save by a user who may write a file but not keep all it is says so: the
# set-user-ID bit that the kernel clears when anyone but the owner writes,
# and, when a save is refused, whether the directory or the file refused it.
# The files belong to root and the editor runs as nobody; as anyone else
# than root the test says so and passes.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "skipped: running the editor as another user needs root, the user nobody and setpriv"
    finish
    exit $?
fi

chmod 755 "$WORK"
mkdir -p "$WORK/theirs" "$WORK/shut"
chown nobody "$WORK/theirs"
chmod 755 "$WORK/shut"
for dir in theirs shut; do
    printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n' > "$WORK/$dir/DEMO.CNF"
done
chmod 4666 "$WORK/theirs/DEMO.CNF"
chmod 666 "$WORK/shut/DEMO.CNF"

# edit_as_nobody DIR: opens DIR/DEMO.CNF as nobody, types over the first
# value and answers the save prompt.
edit_as_nobody() {
    start_shell
    type_line "clear; cd $WORK/$1; setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=$WORK/$1 QSEDIT_HOME=$WORK/$1 TMPDIR=$WORK/theirs $BIN DEMO; echo STATUS=\$?"
    check "$1: configuration" wait_for 'Page 1 of 3' 5
    send C-x
    send -l NEW
    send Tab Escape
    check "$1: save prompt" wait_for 'Exit Config Editor' 2
    send Enter
}

edit_as_nobody theirs
check "set-user-ID: saved, and told what was lost" wait_for 'Saved DEMO.CNF' 3
check "set-user-ID: in plain words" wait_for "the set-user-ID bit was cleared: only the file's owner can keep it" 1
send Space
check "set-user-ID: then the menu" wait_for 'Main Menu' 3
check "set-user-ID: written" grep -q NEW "$WORK/theirs/DEMO.CNF"
check "set-user-ID: the bit is gone, the rest kept" test "$(stat -c %a "$WORK/theirs/DEMO.CNF")" = 666
check "set-user-ID: still root's" test "$(stat -c %U "$WORK/theirs/DEMO.CNF")" = root
send Escape
check "set-user-ID: ended" wait_for 'STATUS=0' 3

edit_as_nobody shut
check "the directory refused: said so" wait_for 'Cannot save' 3
check "the directory refused: which" wait_for 'permission denied for the directory' 1
check "the directory refused: the file untouched" grep -q OLD "$WORK/shut/DEMO.CNF"
send Space
check "the directory refused: still editing" wait_for 'NEW' 2
kill -TERM "$(app_pid)"
check "the directory refused: ended" wait_for 'STATUS=143' 3
finish
