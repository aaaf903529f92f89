#!/usr/bin/env bash
# Each save keeps the version it replaces beside the file, as QSEDIT_BACKUP
# asks; the file listing never shows those copies, and a value the program
# does not know stops it before anything is edited.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nFIRST\r\n' > MINE.CNF
cp MINE.CNF first.orig

# save_with KIND TEXT: opens MINE.CNF, types TEXT over the first value, saves.
save_with() {
    start_shell
    type_line "QSEDIT_BACKUP=$1 QSEDIT_HOME=$WORK $BIN MINE; echo EXIT=\$?"
    check "$1: configuration" wait_for 'Page 1 of 3' 5
    send C-x
    send -l "$2"
    send Tab Escape
    check "$1: save prompt" wait_for 'Exit Config Editor' 2
    send Enter
    check "$1: saved" wait_for 'Main Menu' 3
}

save_with numbered SECOND
cp MINE.CNF second.orig
check "the first version kept under number 1" cmp MINE.CNF.~1~ first.orig
send Escape
check "ends" wait_for 'EXIT=0' 3
save_with NUMBERED THIRD
check "the second under number 2" cmp MINE.CNF.~2~ second.orig
check "the first still there" cmp MINE.CNF.~1~ first.orig

# The listing of .CNF files shows the file alone.
send C
check "file listing" wait_for 'file\(s\) found' 3
check "the configuration is listed" wait_for '│ MINE\.CNF ' 1
expect "no backup in it" bash -c "! tmux -L '$SOCK' capture-pane -p -t t | grep -q 'MINE\.CNF[.~]'"
send Escape
check "back at the menu" wait_for 'Main Menu' 2
send Escape
check "ends" wait_for 'EXIT=0' 3

save_with none FOURTH
check "none: the saved text" grep -q FOURTH MINE.CNF
expect "none: no further backup" test "$(ls -A | grep -c '^MINE\.CNF.')" -eq 2
send Escape
check "ends" wait_for 'EXIT=0' 3

# A simple backup replaced by the next save: the previous version is the
# backup, and the one before it leaves no hidden name behind, neither once
# the menu is up nor after the end.
save_with simple FIFTH
cp MINE.CNF fifth.orig
send Escape
check "ends" wait_for 'EXIT=0' 3
save_with simple SIXTH
check "simple: the previous version is the backup" cmp MINE.CNF~ fifth.orig
check "simple: the saved text" grep -q SIXTH MINE.CNF
check "no hidden name once the menu is up" bash -c \
    'for _ in $(seq 40); do ls -A | grep -q "^\.MINE\.CNF\.qs" || exit 0; sleep 0.05; done; exit 1'
send Escape
check "ends" wait_for 'EXIT=0' 3
expect "none after the end either" bash -c '! ls -A | grep -q "^\.MINE\.CNF\.qs"'

start_shell
type_line "QSEDIT_BACKUP=sometimes $BIN MINE; echo EXIT=\$?"
check "an unknown kind is named" wait_for 'QSEDIT_BACKUP is "sometimes"; it must be none, simple or numbered' 3
check "and refused with status 2" wait_for 'EXIT=2' 1
finish
