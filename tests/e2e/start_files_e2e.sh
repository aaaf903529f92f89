#!/usr/bin/env bash
# What start-up and saves do in the directory: the current directory is read
# once at start, however large, and the temporaries of saves killed midway
# are cleared away by the next start in their directory; a save reads no
# directory, so it leaves them.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# strace counts the directory reads and kills a save at its fsync; without
# it (or where ptrace is not allowed) those checks are skipped.
HAVE_STRACE=0
strace -o /dev/null true >/dev/null 2>&1 && HAVE_STRACE=1
[ "$HAVE_STRACE" = 1 ] || echo "note: strace is missing or not allowed; the checks that need it are skipped"

printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
cp MAIN.CNF main.orig

# --- the current directory is read once at start --------------------------
mkdir big
(cd big && for i in $(seq 1 3000); do : > "F$i.TXT"; done)
if [ "$HAVE_STRACE" = 1 ]; then
    start_shell
    # reads_of LABEL: how often the last run opened big/ to read it.
    reads_of() { grep -c "openat(AT_FDCWD, \"$WORK/big\", [^)]*O_DIRECTORY" "$WORK/trace.$1"; }
    type_line "cd $WORK/big && strace -f -o $WORK/trace.menu -e trace=openat $BIN; echo EXIT=\$?"
    check "title screen" wait_for 'Main Menu' 5
    send Escape
    check "ended" wait_for '^EXIT=0$' 5
    check "start-up reads the directory once ($(reads_of menu) reads)" test "$(reads_of menu)" -eq 1
    type_line "clear; strace -f -o $WORK/trace.missing -e trace=openat $BIN nope; echo EXIT=\$?"
    check "a missing name" wait_for 'not found!' 5
    send x
    check "ended after a key" wait_for '^EXIT=0$' 5
    check "looking for a missing name reads the directory once ($(reads_of missing) reads)" \
        test "$(reads_of missing)" -eq 1
fi

# --- temporaries whose process is gone go at the next start ---------------
sh -c 'exit 0' &
dead=$!
wait "$dead"
sleep 60 &
live=$!
: > ".MAIN.CNF.qs$dead-0"
: > ".TOP.DAT.qs$dead-3"
: > ".MAIN.CNF.qs$live-0"
: > ".MAIN.CNF.qsbak"
start_shell
type_line "cd $WORK && $BIN; echo EXIT=\$?"
check "title screen" wait_for 'Main Menu' 5
check "a dead save's temporary is gone" test ! -e ".MAIN.CNF.qs$dead-0"
check "another file's too" test ! -e ".TOP.DAT.qs$dead-3"
check "a live process's temporary stays" test -e ".MAIN.CNF.qs$live-0"
check "a backup stays" test -e ".MAIN.CNF.qsbak"
send Escape
check "ended" wait_for '^EXIT=0$' 5
kill "$live" 2>/dev/null
rm -f ".MAIN.CNF.qs$live-0" .MAIN.CNF.qsbak

# --- a save killed by SIGKILL; the next save and the next start -----------
if [ "$HAVE_STRACE" = 1 ]; then
    # killed_save: opens MAIN.CNF, changes it and saves; the save is killed
    # when it flushes its temporary, before the rename.
    killed_save() {
        type_line "clear; QSEDIT_HOME=$WORK strace -o /dev/null -e trace=fsync -e inject=fsync:signal=SIGKILL $BIN MAIN; echo EXIT=\$?"
        wait_for 'Page 1 of 3' 5 >/dev/null
        send -l NEW
        send Enter Escape
        wait_for 'Save the changes made' 2 >/dev/null
        send y Enter
        # Nothing puts the terminal back after SIGKILL.
        check "the save was killed" wait_for 'EXIT=137' 5
        type_line "stty sane; tput rmcup; clear"
    }
    temporaries() { find . -maxdepth 1 -name '.MAIN.CNF.qs*' | wc -l; }
    start_shell
    killed_save
    check "it left its temporary" test "$(temporaries)" -eq 1
    check "the file is as it was" cmp -s MAIN.CNF main.orig
    type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN; echo EXIT=\$?"
    check "opened again" wait_for 'Page 1 of 3' 5
    check "the next start removed it" test "$(temporaries)" -eq 0

    # Started elsewhere: the save leaves it, the next start here removes it.
    send Escape
    wait_for 'Main Menu' 3 >/dev/null
    send Escape
    check "ended" wait_for '^EXIT=0$' 5
    killed_save
    mkdir -p elsewhere
    type_line "clear; cd elsewhere && QSEDIT_HOME=$WORK/elsewhere $BIN ../MAIN; echo EXIT=\$?; cd .."
    check "opened from elsewhere" wait_for 'Page 1 of 3' 5
    check "the temporary is still there" test "$(temporaries)" -eq 1
    send -l SAVED
    send Enter Escape
    wait_for 'Save the changes made' 2 >/dev/null
    send y Enter
    check "saved" wait_for 'Main Menu' 3
    check "the save left it" test "$(temporaries)" -eq 1
    check "and saved the file" grep -q SAVED MAIN.CNF
    send Escape
    check "ended" wait_for '^EXIT=0$' 5
    type_line "clear; QSEDIT_HOME=$WORK $BIN; echo EXIT=\$?"
    check "started here again" wait_for 'Main Menu' 5
    check "the start removed it" test "$(temporaries)" -eq 0
    send Escape
    check "ended" wait_for '^EXIT=0$' 5
fi
finish
