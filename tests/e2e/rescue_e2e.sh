#!/usr/bin/env bash
# Unsaved edits survive the program being ended from outside: written beside
# the files they belong to, never over them, and said so on stderr.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf 'B;0;;;SUB.DAT;\r\n' > TOP.DAT
printf '#sub\r\n' > SUB.DAT
cp MAIN.CNF main.orig; cp TOP.DAT top.orig; cp SUB.DAT sub.orig

start_shell
# Nothing changed: nothing is written.
type_line "QSEDIT_HOME=$WORK $BIN MAIN 2>err.clean"
check "configuration" wait_for 'Page 1 of 3' 5
kill -TERM "$(app_pid)"
check "ended" wait_for '^\$ *$' 3
check "nothing rescued" test ! -e MAIN.CNF.save

# A changed configuration and a change in a nested script level; SIGTERM.
type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN 2>err.term"
check "configuration again" wait_for 'Page 1 of 3' 5
send -l NEW
send Enter Enter F2
check "level 1" wait_for 'Level: 1' 3
send Enter
send -l 5
send Enter Enter Enter F2
check "level 2" wait_for 'Level: 2' 3
send Tab
send -l changed
send Tab
kill -TERM "$(app_pid)"
check "ended by SIGTERM" wait_for '^\$ *$' 3
check "configuration rescued" grep -q NEW MAIN.CNF.save
check "level 1 rescued" cmp TOP.DAT.save <(printf 'B;5;;;SUB.DAT;\r\n')
check "level 2 rescued" cmp SUB.DAT.save <(printf '#changed\r\n')
check "originals untouched" bash -c 'cmp MAIN.CNF main.orig && cmp TOP.DAT top.orig && cmp SUB.DAT sub.orig'
check "stderr says where" grep -q 'SUB.DAT.save' err.term

# A hang-up (the terminal closed) does the same, and a taken name gets a number.
type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN 2>err.hup"
check "configuration a third time" wait_for 'Page 1 of 3' 5
send -l HUP
send Tab
kill -HUP "$(app_pid)"
check "ended by SIGHUP" wait_for '^\$ *$' 3
check "a numbered rescue" grep -q HUP MAIN.CNF.save.1
check "the first rescue kept" grep -q NEW MAIN.CNF.save
finish
